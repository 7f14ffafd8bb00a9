#!/usr/bin/env bash
# CI: the suite on CI's clang build under ASan+UBSan, leaks checked, its window runs included
# (the server's suite has its own stage).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14, ASan+UBSan =="
start=$(date +%s)
scripts/deps.sh xvfb
scripts/clang-build.sh
export ASAN_OPTIONS=detect_leaks=1
(cd build-clang && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}" -E '^server_')
echo "clang stage took $(( $(date +%s) - start )) s"
