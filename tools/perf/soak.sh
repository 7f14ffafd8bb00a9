#!/usr/bin/env bash
# soak.sh [FRUITCASCADE] [WxH] [SECONDS]: a level played by the expert bot in a window of WxH on
# its own Xvfb for SECONDS (defaults: build/fruitcascade 2160x3840 600), the software renderer
# painting every change; every 10 s a line "seconds RSS_kB USS_kB open_files". Memory that
# keeps climbing after the first minute is a leak or a cache without a bound.
set -u
bin=$(realpath "${1:-build/fruitcascade}") res=${2:-2160x3840} secs=${3:-600}
work=$(mktemp -d)
trap 'kill "$game" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 "${res}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "soak.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(cat "$work/display") FC_RENDERER=software "$bin" --data-dir "$work/data" \
  --resolution "$res" --scene MainGame --bot expert --seed 7 \
  --level-def '{"Level":1,"MissionType":"SCORE","TargetScore":100000000,"TimePlay":100000}' >"$work/log" 2>&1 &
game=$!
for t in $(seq 10 10 "$secs"); do
  sleep 10
  kill -0 "$game" 2>/dev/null || { echo "soak.sh: the game ended:" >&2; tail -5 "$work/log" >&2; exit 1; }
  uss=$(awk '/^Private_(Clean|Dirty):/{u+=$2} END{print u+0}' "/proc/$game/smaps_rollup")
  echo "$t $(awk '/^VmRSS:/{print $2}' "/proc/$game/status") $uss $(ls "/proc/$game/fd" | wc -l)"
done
