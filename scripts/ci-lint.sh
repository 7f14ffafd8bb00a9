#!/usr/bin/env bash
# CI: every C++ file as clang-format lays it out (.clang-format), and clang-tidy's bugprone,
# performance and override checks (.clang-tidy) on the game, the engine and the app, with the
# compile commands of the build ./test made. The tests are left to the compiler's warnings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== format and lint =="
start=$(date +%s)
scripts/deps.sh clang-format clang-tidy
files() { git ls-files "$@" 2>/dev/null || find "$@" -type f; }
files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
[ -f build/compile_commands.json ] || scripts/build.sh build -DFC_WERROR=ON >/dev/null
# Web and server code outside this build's compile commands is left out.
files app board level menu platform services sound state | grep '\.cpp$' |
  grep -v -e '/web/' | while read -r f; do grep -q "\"file\": \"$root/$f\"" build/compile_commands.json && echo "$f"; done |
  { xargs -P "${FC_JOBS:-$(nproc)}" -n 8 clang-tidy -p build --quiet >build/tidy.log 2>&1 || true; }
if grep -q -e 'warning:' -e 'error:' build/tidy.log; then grep -A3 -e 'warning:' -e 'error:' build/tidy.log; exit 1; fi
echo "lint stage took $(( $(date +%s) - start )) s"
