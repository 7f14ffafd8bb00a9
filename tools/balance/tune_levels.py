#!/usr/bin/env python3
"""Sets each level's target (score, or collection counts) on the world map from a simulator run
made with targets out of reach, so that the median player's first-attempt win rate lands on the
population goal (app/Balance.cpp, balance::goal, written as band_centre of human:0.50).

  tools/balance/tune_levels.py --unreachable content FREE
  build/fruitcascade --simulate --content FREE --bots human:0.50 --runs 60 --out FREE_RUN_DIR
  tools/balance/tune_levels.py FREE_RUN_DIR content/scenes/Map.json

--unreachable copies content/ to FREE with every target and count a hundred times over (out of
reach, the ratio of a level's two counts kept). Only targets and counts change; the rows' order,
mission shapes and times stay.

  build/fruitcascade --simulate --population --out RUN_DIR
  tools/balance/tune_levels.py --stars RUN_DIR content/scenes/Map.json

then sets each row's "Stars" from a population run of the tuned levels: the scores 40 % and
12.5 % of the median player's wins reach.
"""
import csv
import re
import shutil
import sys
from collections import defaultdict

ROW = re.compile(r'\{"Level": (\d+), .*?\}(?=,?\n)')
SCALE = 100
MODEL = "human:0.50"


def unreachable(content, out):
    shutil.copytree(content, out, dirs_exist_ok=True)
    path = out + "/scenes/Map.json"
    text = open(path).read()
    text = re.sub(r'"TargetScore": (\d+)', lambda m: '"TargetScore": %d' % (int(m.group(1)) * SCALE), text)
    text = re.sub(r'"Count": (\d+)', lambda m: '"Count": %d' % (int(m.group(1)) * SCALE), text)
    open(path, "w").write(text)


def progress(run_dir):
    """Per level: what each first attempt of the median player reached (score, or the least
    complete fraction of the out-of-reach counts)."""
    out = defaultdict(list)
    for r in csv.DictReader(open(run_dir + "/runs.csv")):
        if r["model"] == MODEL:
            out[int(r["level"])].append(float(r["progress"]))
    return out


def centres(run_dir):
    return {int(r["level"]): float(r["band_centre"])
            for r in csv.DictReader(open(run_dir + "/balance.csv")) if r["model"] == MODEL}


def reach(values, rate):
    """The value that a share `rate` of the runs reach."""
    ordered = sorted(values, reverse=True)
    at = min(len(ordered) - 1, max(0, round(rate * len(ordered)) - 1))
    return ordered[at]


def retune_row(row, values, centre):
    if '"MissionType": "SCORE"' in row:
        target = max(10, int(reach(values, centre) // 10 * 10))
        return re.sub(r'"TargetScore": \d+', '"TargetScore": %d' % target, row)
    fraction = reach(values, centre)
    return re.sub(r'"Count": (\d+)',
                  lambda m: '"Count": %d' % max(1, int(int(m.group(1)) * SCALE * fraction)), row)


def distinct(text):
    """No two levels alike: a row with the mission, fruit, target and time of an earlier one gets
    a slightly higher target (30 points, or one more of its first fruit)."""
    seen = set()

    def key(row):
        return re.sub(r', "Stars": \[\d+, \d+\]|, "at": \[[^\]]*\]|"Level": \d+, ', "", row)

    def bump(match):
        row = match.group(0)
        while key(row) in seen:
            if '"MissionType": "SCORE"' in row:
                row = re.sub(r'"TargetScore": (\d+)',
                             lambda m: '"TargetScore": %d' % (int(m.group(1)) + 30), row)
            else:
                row = re.sub(r'"Count": (\d+)', lambda m: '"Count": %d' % (int(m.group(1)) + 1),
                             row, count=1)
        seen.add(key(row))
        return row

    return ROW.sub(bump, text)


def set_stars(run_dir, map_path):
    stars = {}
    for r in csv.DictReader(open(run_dir + "/balance.csv")):
        if r["model"] == MODEL:
            two = max(1, int(r["star2_score"]))
            stars[int(r["level"])] = (two, max(two + 10, int(r["star3_score"])))
    text = open(map_path).read()

    def put(match):
        row = re.sub(r', "Stars": \[\d+, \d+\]', "", match.group(0))
        level = int(match.group(1))
        if level not in stars:
            return row
        return row.replace(', "at":', ', "Stars": [%d, %d], "at":' % stars[level])

    open(map_path, "w").write(ROW.sub(put, text))


def main(argv):
    if len(argv) == 4 and argv[1] == "--unreachable":
        unreachable(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "--stars":
        set_stars(argv[2], argv[3])
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    run_dir, map_path = argv[1], argv[2]
    values, centre = progress(run_dir), centres(run_dir)
    text = open(map_path).read()

    def retune(match):
        level = int(match.group(1))
        if level not in values:
            return match.group(0)
        return retune_row(match.group(0), values[level], centre[level])

    open(map_path, "w").write(distinct(ROW.sub(retune, text)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
