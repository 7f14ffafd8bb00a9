#!/usr/bin/env bash
# CI: the suite on CI's clang build, against libc++ (the library the web build has) under
# ASan+UBSan, leaks checked, its window runs included. The server's suite has its own stage; the
# balance curve (300 simulated levels, a check of the content's targets) runs in ./test's build:
# here it alone took three quarters of the stage's test time, and the simulator it drives runs
# here in the BalanceSimulator tests. Four other sweeps run in ./test's build only, for the same
# reason: eight simulator workers (ThreadSanitizer runs them too), every scroll position of the
# map, the skill ladder's statistics and 90 minutes of menu frames; the code each drives runs
# here in its smaller tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14 + libc++, ASan+UBSan =="
start=$(date +%s)
scripts/deps.sh xvfb
scripts/clang-build.sh
export ASAN_OPTIONS=detect_leaks=1
(cd build-clang && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}" \
  -E '^server_|^BalanceCurve\.|^BalanceSimulator\.EightThreads|^MenuMapLayout\.NoHudElementCoversACardAtAnyScrollPosition|^HumanModel\.NeighbouringSkills|^MenuGift\.FreeGoldComesOncePerCalendarDay')
echo "clang stage took $(( $(date +%s) - start )) s"
