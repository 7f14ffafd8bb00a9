#!/usr/bin/env bash
# CI's one clang build, serving two stages: the suite under ASan+UBSan and the libFuzzer
# targets (coverage in every library). Builds everything, or FC_TARGET, at
# scripts/ci-opt-flags.sh's optimisation.
# Usage: [FC_TARGET="NAME..."] scripts/clang-build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" clang-14 libclang-rt-14-dev
CXX=clang++-14 "$root/scripts/build.sh" build-clang -DFC_WERROR=ON -DFC_FUZZ=ON -DFC_LIBCXX=OFF \
  -DFC_BENCH=OFF "$("$root/scripts/ci-opt-flags.sh")"
