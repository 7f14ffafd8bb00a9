#!/usr/bin/env bash
# CI: the suite on CI's clang build, against libc++ (the library the web build has) under
# ASan+UBSan, leaks checked, its window runs included. The tests of tests/not-under-asan.txt run
# in ./test's build only, each for the reason written there: long sweeps whose code runs here
# in smaller tests, and the server's suite, which has its own stage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== clang 14 + libc++, ASan+UBSan =="
start=$(date +%s)
scripts/deps.sh xvfb
scripts/clang-build.sh
export ASAN_OPTIONS=detect_leaks=1
# The list as one ctest pattern: each name whole, a trailing * for any ending. A name that is
# no test (renamed, removed) fails the stage rather than silently skipping nothing.
mapfile -t skip < <(grep -v -e '^#' -e '^$' tests/not-under-asan.txt | sed -e 's/\./\\./g' -e 's/\*$/.*/' -e 's/.*/^&$/')
listed=$(cd build-clang && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
for p in "${skip[@]}"; do
  grep -qE "$p" <<<"$listed" || { echo "tests/not-under-asan.txt: no test is $p"; exit 1; }
done
skip=$(IFS='|'; echo "${skip[*]}")
(cd build-clang && ctest --output-on-failure -j"${FC_JOBS:-$(nproc)}" -E "$skip")
echo "clang stage took $(( $(date +%s) - start )) s"
