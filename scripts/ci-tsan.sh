#!/usr/bin/env bash
# CI: the tests that run threads (tests/threads.txt) built with ThreadSanitizer, then the window
# runs on Xvfb (tests/window), in which clips are synthesised and ads load on worker threads,
# then the server's suite on SQLite, whose checks play the runs on its pool's threads (the runs
# recorded by ./test's game where there is one: the game under test is the server). A race
# report fails the stage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== ThreadSanitizer =="
start=$(date +%s)
scripts/deps.sh xvfb
FC_TARGET="fc_tests fruitcascade fruitcascade-server" scripts/build.sh build-tsan -DFC_WERROR=ON -DFC_TSAN=ON \
  -DFC_BENCH=OFF "$(scripts/ci-opt-flags.sh)" >/dev/null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
# The one test binary alone: ctest would also ask for the other builds' test programs. The
# tests of tests/not-under-tsan.txt start no thread; a name there that is no test fails.
skip=$(grep -v -e '^#' -e '^$' tests/not-under-tsan.txt | paste -sd ':')
listed=$(build-tsan/tests/fc_tests --gtest_list_tests | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}')
for t in ${skip//:/ }; do
  grep -qFx "$t" <<<"$listed" || { echo "tests/not-under-tsan.txt: no test is $t"; exit 1; }
done
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build-tsan/tests/fc_tests --gtest_brief=1 \
  --gtest_filter="-$skip"
tests/window/run-ends.sh build-tsan/fruitcascade
game=build/fruitcascade
[ -x "$game" ] || game=build-tsan/fruitcascade
python3 tests/server/test_server.py --server build-tsan/server/fruitcascade-server --game "$game"
echo "tsan stage took $(( $(date +%s) - start )) s"
