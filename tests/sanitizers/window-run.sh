#!/usr/bin/env bash
# A short run of BUILD/fruitcascade in a real window on Xvfb: the menu's loading screen (clips
# synthesised on the worker, ads loading on theirs), a tap on Play, then quit. Sanitizer
# reports fail it; the D-Bus library's own leak is suppressed.
# Usage: tests/sanitizers/window-run.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'at 4 tap-object Map/Canvas/Menu/Play\nat 6 quit\n' >"$work/run.script"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_AUDIODRIVER=dummy  # the device thread runs the mixer as a real card would
xvfb-run -a -s "-screen 0 480x800x24" "$build/fruitcascade" --data-dir "$work/data" \
  --script "$work/run.script" 2>"$work/stderr" || { cat "$work/stderr"; exit 1; }
echo "window run of $build: clean"
