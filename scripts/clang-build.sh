#!/usr/bin/env bash
# CI's one clang build, serving three stages: the suite against libc++ (as the web build's
# library), under ASan+UBSan, and the libFuzzer targets (coverage in every library). Builds
# everything, or FC_TARGETS.
# Usage: [FC_TARGETS="a b"] scripts/clang-build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" clang-14 libc++-14-dev libc++abi-14-dev libclang-rt-14-dev
CXX=clang++-14 "$root/scripts/build.sh" build-clang -DFC_WERROR=ON -DFC_LIBCXX=ON -DFC_FUZZ=ON \
  -DFC_BENCH=OFF
