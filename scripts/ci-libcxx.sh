#!/usr/bin/env bash
# CI: the suite against libc++ (clang 14), the library the web build has (without the server:
# Debian's cpp-httplib is built for libstdc++).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14 + libc++ =="
start=$(date +%s)
scripts/deps.sh clang-14 libc++-14-dev libc++abi-14-dev
CXX=clang++-14 scripts/build.sh build-libcxx -DFC_WERROR=ON -DFC_LIBCXX=ON -DFC_BENCH=OFF \
  "$(scripts/ci-opt-flags.sh)"
(cd build-libcxx && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}")
echo "libcxx stage took $(( $(date +%s) - start )) s"
