#!/usr/bin/env bash
# CI: crash trials (random kills and kills at a store write or sync) on the regular build, then
# the soak of SOAK_LEVELS levels in a row on CI's clang build (ASan+UBSan, scripts/ci-clang.sh).
# Usage: scripts/ci-trials.sh   (TRIALS_RANDOM, TRIALS_IO, SOAK_LEVELS change the counts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== crash trials and soak =="
start=$(date +%s)
scripts/build.sh build -DFC_WERROR=ON >/dev/null  # as ./test builds it, so nothing rebuilds
# Kills test the process, not power loss: tmpfs keeps the many syncs from ruling the time.
work=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp)")
trap 'rm -rf "$work"' EXIT
build/tools/crash-trials/fc_crash-trials --game build/fruitcascade \
  --shim build/tools/crash-trials/libfc_trial_shim.so --script tools/crash-trials/play.script \
  --work "$work" --random "${TRIALS_RANDOM:-50}" --io "${TRIALS_IO:-50}" --jobs "${FC_JOBS:-4}"
asan=build-clang
[ -x "$asan/fruitcascade" ] || asan=build
ASAN_OPTIONS=detect_leaks=1 scripts/soak.sh "$asan" "${SOAK_LEVELS:-10}"
echo "trials stage took $(( $(date +%s) - start )) s"
