#!/usr/bin/env python3
"""Sets each level's target (score, or collection count) on the world map from a simulator run
made with targets out of reach, so that every model's win rate lands nearest its band centre.

  tools/balance/tune_levels.py FREE_RUN_DIR content/scenes/Map.json

FREE_RUN_DIR holds runs.csv and balance.csv of `fruitcascade --simulate --content FREE ...`
where FREE is a copy of content/ with every target out of reach (--unreachable makes that copy:
tools/balance/tune_levels.py --unreachable content FREE). Only targets and counts change; the
rows' order, mission shapes and times stay.

  tools/balance/tune_levels.py --stars RUN_DIR content/scenes/Map.json

then sets each row's "Stars" from a run of the tuned levels: what the engaged player reaches in
70 % and in 30 % of its wins.
"""
import csv
import json
import re
import shutil
import sys
from collections import defaultdict

ROW = re.compile(r'\{"Level": (\d+), .*?\}(?=,?\n)')


def unreachable(content, out):
    shutil.copytree(content, out, dirs_exist_ok=True)
    path = out + "/scenes/Map.json"
    text = open(path).read()
    text = re.sub(r'"TargetScore": \d+', '"TargetScore": 10000000', text)
    text = re.sub(r'"Count": \d+', '"Count": 1000', text)
    open(path, "w").write(text)


def reached(run_dir):
    """Per level and model: what each run reached (score, or the least collected count)."""
    out = defaultdict(list)
    for r in csv.DictReader(open(run_dir + "/runs.csv")):
        progress = float(r["progress"])
        out[(int(r["level"]), r["model"])].append(progress)
    return out


def centres(run_dir):
    out = {}
    for r in csv.DictReader(open(run_dir + "/balance.csv")):
        out[(int(r["level"]), r["model"])] = float(r["band_centre"])
    return out


def best_target(level, score, values, centre):
    models = [m for (lv, m) in values if lv == level]
    top = max(max(values[(level, m)]) for m in models)
    step = 50 if score else 1
    best, best_err = None, None
    for t in range(step, int(top) + 2 * step, step):
        err = 0.0
        for m in models:
            runs = values[(level, m)]
            rate = sum(1 for v in runs if v >= t) / len(runs)
            miss = rate - centre[(level, m)]
            if m == "expert" and miss > 0:
                miss = 0  # the expert's band has only a floor
            err += miss * miss
        if best_err is None or err <= best_err + 1e-12:  # the hardest of equals
            best, best_err = t, err
    return best


def set_stars(run_dir, map_path):
    stars = {}
    for r in csv.DictReader(open(run_dir + "/balance.csv")):
        if r["model"] == "engaged":
            two = max(1, int(r["star2"]))
            stars[int(r["level"])] = (two, max(two + 1, int(r["star3"])))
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
    values, centre = reached(run_dir), centres(run_dir)
    text = open(map_path).read()

    def retune(match):
        row = match.group(0)
        level = int(match.group(1))
        if not any(lv == level for (lv, _) in values):
            return row
        score = '"MissionType": "SCORE"' in row
        # A collection run's progress is its least-complete fraction of an unreachable count.
        t = best_target(level, score, values if score else {
            k: [v * 1000 for v in vs] for k, vs in values.items()}, centre)
        if score:
            return re.sub(r'"TargetScore": \d+', '"TargetScore": %d' % t, row)
        return re.sub(r'"Count": \d+', '"Count": %d' % t, row)

    open(map_path, "w").write(ROW.sub(retune, text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
