#!/usr/bin/env bash
# Soak: plays LEVELS levels in a row in one headless run (map card, shop, the bot, Next) and
# reports the peak memory while the first and while the last level plays.
# Usage: scripts/soak.sh BUILD_DIR LEVELS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1 levels=$2
# tmpfs where there is one: the soak measures the game, not the disk's syncs.
work=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)")
trap 'rm -rf "$work"' EXIT
# Every level gets the slot of the longest one, so the script needs no timing of its own.
longest=$(grep -o '"TimePlay": *[0-9]*' "$root/content/scenes/Map.json" | grep -o '[0-9]*$' | sort -n | tail -1)
slot=$((longest + 25))  # the count-down, the time bar, the result panel
cards=Map/Canvas/WorldMap/Scroll/Content
{
  echo "at 3.3 tap-object Map/Canvas/Menu/Play"
  t=4
  for ((n = 1; n <= levels; n++)); do
    [ "$n" -eq "$levels" ] && echo "at $t dump $work/last-begins.json"
    echo "at $t tap-object $cards/Level$n"
    echo "at $((t + 1)) tap-object Map/Canvas/Shop/Panel/Play"
    echo "at $((t + 4)) autoplay 0.5"
    t=$((t + slot))
    echo "at $t tap-object MainGame/Canvas/PanelGameOver/Buttons/Next"
    [ "$n" -eq 1 ] && echo "at $t dump $work/first-ends.json"
    t=$((t + 2))
  done
  echo "at $t dump $work/end.json"
  echo "at $t quit"
} > "$work/soak.script"

start=$(date +%s)
"$build/fruitcascade" --headless --data-dir "$work/data" --seed 11 --fps 30 \
  --clock 2026-12-23T10:00:00 --script "$work/soak.script" 2> "$work/stderr" &
pid=$!
first=0 last=0
# Peak resident memory (KiB) up to the end of the first level, and during the last level; the
# script's dumps mark those moments.
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  rss=${rss:-0}
  if [ ! -e "$work/first-ends.json" ]; then
    [ "$rss" -gt "$first" ] && first=$rss
  elif [ -e "$work/last-begins.json" ]; then
    [ "$rss" -gt "$last" ] && last=$rss
  fi
  sleep 0.1
done
code=0
wait "$pid" || code=$?
if [ "$code" -ne 0 ] || grep -q "ERROR: \|runtime error" "$work/stderr"; then
  tail -40 "$work/stderr"
  echo "soak: the run failed (exit $code)"
  exit 1
fi
won=$(grep -o '"LEVEL[0-9]*"' "$work/end.json" | sort -u | wc -l)
echo "soak: $levels levels played, $won won, in $(( $(date +%s) - start )) s;" \
     "peak memory $((first / 1024)) MiB in level 1, $((last / 1024)) MiB in level $levels"
