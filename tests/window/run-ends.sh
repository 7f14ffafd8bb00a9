#!/usr/bin/env bash
# A window ends its run by itself once the screen is still: at the time limit, at the script's
# commands, and at once when terminated. Only a real window rests (SDL's dummy video driver
# never does), so this runs on Xvfb; each run is bounded by `timeout`.
# Usage: tests/window/run-ends.sh GAME
set -euo pipefail
game=$1
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb here (apt-get install xvfb)"; exit 77; }
tmp=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "run-ends: $*" >&2; cat "$tmp/log" >&2 2>/dev/null || true; exit 1; }

Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")" SDL_AUDIODRIVER=dummy
# Under ASan: leaks of the system libraries a window loads are not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# play NAME ARGS...: one window run on its own data folder, its log in $tmp/log.
play() {
  local name=$1; shift
  rm -f "$tmp/log"
  timeout 30 "$game" --data-dir "$tmp/$name" --log "$tmp/log" "$@" >/dev/null 2>&1
}

# The main menu is still from about 4 s on: a limit or command after that used to wait for input.
for seconds in 5 8; do
  code=0; play "seconds$seconds" --seconds "$seconds" || code=$?
  [ "$code" = 0 ] || fail "--seconds $seconds ended with $code (124: it did not end)"
done

printf 'at 6 screenshot %s\nat 7 quit\n' "$tmp/still.png" >"$tmp/quit.script"
code=0; play script --script "$tmp/quit.script" || code=$?
[ "$code" = 0 ] || fail "a script ending in quit ended with $code (124: it did not end)"
[ -s "$tmp/still.png" ] || fail "the script's screenshot at 6 s was not taken"

# Terminated on a still main menu (the dump at 5 s says the menu is there): quits at once.
printf 'at 5 dump %s\n' "$tmp/menu.json" >"$tmp/menu.script"
play term --script "$tmp/menu.script" &
run=$!
for _ in $(seq 300); do [ -s "$tmp/menu.json" ] && break; sleep 0.1; done
[ -s "$tmp/menu.json" ] || fail "the main menu's dump at 5 s never came"
# The game itself, a child of timeout (or of the subshell): a signal sent to timeout reaches the
# game twice (timeout passes it on, then to its process group), and a second signal ends a game
# at once by design.
game_pid=$(pgrep -x "$(basename "$game")" -P "$run,$(pgrep -d, -P "$run")" | head -1)
[ -n "$game_pid" ] || fail "the game's process was not found"
kill -TERM "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$game_pid" 2>/dev/null || fail "alive 5 s after SIGTERM on a still main menu"
code=0; wait "$run" || code=$?
[ "$code" = 0 ] || fail "a terminated game ended with $code"
grep -q "signal 15: the run ends" "$tmp/log" || fail "the log does not say the run was terminated"
echo "window runs end: --seconds 5 and 8, a script's quit, SIGTERM on a still menu"
