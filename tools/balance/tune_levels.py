#!/usr/bin/env python3
"""Sets each level's target (score, or collection counts) on the world map from a simulator run
made with targets out of reach, so that the median player's first-attempt win rate lands on the
population goal (app/Balance.cpp, balance::goal, written as band_centre of human:0.50).

  tools/balance/tune_levels.py --unreachable content FREE
  build/fruitcascade --simulate --content FREE --bots human:0.30,human:0.50,human:0.90 --runs 60 \
      --out FREE_RUN_DIR
  tools/balance/tune_levels.py FREE_RUN_DIR content/scenes/Map.json

Where the 30th percentile's first attempts would fall below its floor (goal_p30_floor, with 8
points to spare for the noise of a population run), the target comes down, but no further than
the median player at 10 points over its goal. On the hard levels from 16 on the target stays
where the 90th percentile fails 12 % of its first attempts, so that even it does not always win.
Level 1 keeps its row (tests pin it).

--unreachable copies content/ to FREE with every target and count a hundred times over (out of
reach, the ratio of a level's two counts kept). Only targets and counts change; the rows' order,
mission shapes and times stay.

  build/fruitcascade --simulate --population --out RUN_DIR
  tools/balance/tune_levels.py --stars RUN_DIR content/scenes/Map.json

then sets each row's "Stars" from a population run of the tuned levels: the scores 40 % and
12.5 % of the median player's wins reach, the third star at least the score 55 % of the wins of
the top two deciles (human:0.85 and human:0.95) reach, so that the 90th percentile earns three
stars in no more than about 55 % of its wins.
"""
import csv
import re
import shutil
import sys
from collections import defaultdict

ROW = re.compile(r'\{"Level": (\d+), .*?\}(?=,?\n)')
SCALE = 100
MODEL = "human:0.50"
SLOW, STRONG = "human:0.30", "human:0.90"
TOP, TOP_THREE = ("human:0.85", "human:0.95"), 0.55
PINNED = 1  # tests pin level 1's row
GOALS = "docs/balance.csv"  # any population run: its goal columns
FLOOR_SPARE, OVER_GOAL, STRONG_FAILS = 0.08, 0.10, 0.12


def unreachable(content, out):
    shutil.copytree(content, out, dirs_exist_ok=True)
    path = out + "/scenes/Map.json"
    text = open(path).read()
    text = re.sub(r'"TargetScore": (\d+)', lambda m: '"TargetScore": %d' % (int(m.group(1)) * SCALE), text)
    text = re.sub(r'"Count": (\d+)', lambda m: '"Count": %d' % (int(m.group(1)) * SCALE), text)
    open(path, "w").write(text)


def progress(run_dir):
    """Per level and model: what each first attempt reached (score, or the least complete
    fraction of the out-of-reach counts)."""
    out = defaultdict(lambda: defaultdict(list))
    for r in csv.DictReader(open(run_dir + "/runs.csv")):
        out[int(r["level"])][r["model"]].append(float(r["progress"]))
    return out


def goals(population_csv):
    """Per level: the median player's goal and the 30th percentile's floor, as a population
    run writes them (app/Balance.cpp, balance::goal)."""
    return {int(r["level"]): (float(r["goal_p50"]), float(r["goal_p30_floor"]))
            for r in csv.DictReader(open(population_csv)) if r["model"] == MODEL}


def reach(values, rate):
    """The value that a share `rate` of the runs reach."""
    ordered = sorted(values, reverse=True)
    at = min(len(ordered) - 1, max(0, round(rate * len(ordered)) - 1))
    return ordered[at]


def share(values, bar):
    return sum(1 for v in values if v >= bar) / len(values)


def bar(level, models, goal, floor):
    """What a first attempt must reach: the median player's goal, eased for the slow player's
    floor, kept out of the strong player's sure reach on hard levels."""
    at = reach(models[MODEL], goal)
    slow, need = models.get(SLOW), min(1.0, floor + FLOOR_SPARE)
    if slow and share(slow, at) < need:
        at = max(min(at, reach(slow, need)), reach(models[MODEL], min(1.0, goal + OVER_GOAL)))
    strong = models.get(STRONG)
    if strong and level >= 16 and level % 10 in (4, 9):
        at = max(at, reach(strong, 1 - STRONG_FAILS))
    return at


def retune_row(row, level, models, goal):
    reached = bar(level, models, *goal)
    if '"MissionType": "SCORE"' in row:
        target = max(10, int(reached // 10 * 10))
        return re.sub(r'"TargetScore": \d+', '"TargetScore": %d' % target, row)
    return re.sub(r'"Count": (\d+)',
                  lambda m: '"Count": %d' % max(1, round(int(m.group(1)) * SCALE * reached)), row)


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


def top_wins(run_dir):
    """Per level: the scores of the top two deciles' wins."""
    out = defaultdict(list)
    for r in csv.DictReader(open(run_dir + "/runs.csv")):
        if r["model"] in TOP and r["won"] == "1":
            out[int(r["level"])].append(int(r["score"]))
    return out


def rising(text):
    """Targets a second rise with the level for each mission shape (the hard levels apart, the
    pair levels allowed 15 % back), as the menu's content test asks: a lower one is raised."""
    last = defaultdict(float)

    def lift(match):
        row, level = match.group(0), int(match.group(1))
        time = int(re.search(r'"TimePlay": (\d+)', row).group(1))
        counts = re.findall(r'"Count": (\d+)', row)
        if not counts:
            shape, value, give = "score", int(re.search(r'"TargetScore": (\d+)', row).group(1)), 0.97
        elif level > 5 and level % 10 in (4, 9):
            return row
        else:
            shape, value = len(counts), int(counts[0])
            give = 0.85 if level % 5 == 0 else 0.97
        floor = last[shape] * give * time
        step = 10 if shape == "score" else 1
        while value < floor:
            value += step
        if shape == "score":
            row = re.sub(r'"TargetScore": \d+', '"TargetScore": %d' % value, row)
        else:
            first = int(counts[0])
            row = re.sub(r'"Count": (\d+)',
                         lambda m: '"Count": %d' % round(int(m.group(1)) * value / first), row)
        last[shape] = value / time
        return row

    return ROW.sub(lift, text)


def set_stars(run_dir, map_path):
    stars, top = {}, top_wins(run_dir)
    for r in csv.DictReader(open(run_dir + "/balance.csv")):
        if r["model"] == MODEL:
            level = int(r["level"])
            two = max(1, int(r["star2_score"]))
            three = int(r["star3_score"])
            if top[level]:
                three = max(three, reach(top[level], TOP_THREE))
            stars[level] = (two, max(two + 10, three))
    text = open(map_path).read()

    def put(match):
        level = int(match.group(1))
        if level not in stars or level == PINNED:
            return match.group(0)
        row = re.sub(r', "Stars": \[\d+, \d+\]', "", match.group(0))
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
    values, goal = progress(run_dir), goals(GOALS)
    text = open(map_path).read()

    def retune(match):
        level = int(match.group(1))
        if level not in values or level == PINNED:
            return match.group(0)
        return retune_row(match.group(0), level, values[level], goal[level])

    open(map_path, "w").write(distinct(rising(ROW.sub(retune, text))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
