#!/usr/bin/env bash
# CI: the whole suite on CI's one clang build (libc++, ASan+UBSan with leaks checked), then a
# short run in a window on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14 + libc++, ASan+UBSan =="
start=$(date +%s)
scripts/deps.sh xvfb xauth
FC_TARGETS="fc_tests fruitcascade" scripts/clang-build.sh
export ASAN_OPTIONS=detect_leaks=1
(cd build-clang && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}")
tests/sanitizers/window-run.sh build-clang
echo "clang stage took $(( $(date +%s) - start )) s"
