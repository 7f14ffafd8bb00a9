#!/usr/bin/env bash
# CI's one clang build, serving three stages: the suite against libc++ under ASan+UBSan, the
# soak, and the libFuzzer targets (coverage in every library). The server is in it too, on a
# cpp-httplib built for libc++ (scripts/httplib-libcxx.sh, cached outside the checkout). Builds
# what those stages run, or FC_TARGET, at scripts/ci-opt-flags.sh's optimisation: no tools but
# the synthesiser that makes a fuzz seed, no benchmarks.
# Usage: [FC_TARGET="NAME..."] scripts/clang-build.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" clang-14 libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
httplib=$("$root/scripts/httplib-libcxx.sh" | tail -1)
export FC_TARGET=${FC_TARGET:-fc_tests fc_golden fc_fuzzers fc_synth}
CXX=clang++-14 "$root/scripts/build.sh" build-clang -DFC_WERROR=ON -DFC_FUZZ=ON -DFC_LIBCXX=ON \
  -DFC_HTTPLIB_LIBCXX="$httplib" -DFC_BENCH=OFF "$("$root/scripts/ci-opt-flags.sh")"
