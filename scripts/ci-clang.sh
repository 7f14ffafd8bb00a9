#!/usr/bin/env bash
# CI: the suite on CI's clang build under ASan+UBSan, leaks checked (the server's suite has its
# own stage), then a short run in a window on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14, ASan+UBSan =="
start=$(date +%s)
scripts/deps.sh xvfb xauth
scripts/clang-build.sh
export ASAN_OPTIONS=detect_leaks=1
(cd build-clang && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}" -E '^server_')
tests/sanitizers/window-run.sh build-clang
echo "clang stage took $(( $(date +%s) - start )) s"
