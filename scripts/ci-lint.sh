#!/usr/bin/env bash
# CI: every C++ file as clang-format lays it out (.clang-format), and clang-tidy's bugprone,
# performance and override checks (.clang-tidy) on the game, the engine and the app, with the
# compile commands of a configure of ./test's build without unity batches (build-lint, never
# built): each file is read alone, so one that misses an include fails here. The tests are left
# to the compiler's warnings.
# clang-tidy reads what changed: the files changed since the branch left main (FC_LINT_BASE,
# default origin/main, else main), a changed header through its own .cpp (else its includers);
# on main itself, what its last LINT_COMMITS (10) commits changed; without history (a tarball,
# a shallow clone), nothing. FC_LINT_ALL=1 reads every file (about 13 CPU-minutes, where the rest of CI's
# stages take about 25).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== format and lint =="
start=$(date +%s)
scripts/deps.sh clang-format clang-tidy
# The checkout's C++ files; without git, every one outside the build folders.
sources() {
  git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
}
sources | xargs clang-format --dry-run -Werror
cmake -S . -B build-lint -G Ninja -DFC_WERROR=ON -DFC_UNITY=OFF >/dev/null
# Web and server code outside this build's compile commands is left out.
product() { sources | grep -E '^(app|board|level|menu|platform|services|sound|state)/' | grep -v -e '/web/'; }
# The commit the lint compares with: where the branch left main, or on main its last commits.
base=${FC_LINT_BASE:-$(git rev-parse -q --verify origin/main 2>/dev/null || git rev-parse -q --verify main 2>/dev/null || true)}
since=$( [ -n "$base" ] && git merge-base HEAD "$base" 2>/dev/null || true)
if [ -z "$since" ] || [ "$(git rev-parse HEAD 2>/dev/null)" = "$since" ]; then
  since=$(git rev-list --no-merges -n "${LINT_COMMITS:-10}" HEAD 2>/dev/null | tail -1 || true)
  since=${since:+$since^}
fi
# A checkout without that history (a tarball, a shallow clone) has nothing to compare with.
[ -n "$since" ] && git rev-parse -q --verify "$since^{commit}" >/dev/null 2>&1 || since=""
if [ "${FC_LINT_ALL:-0}" = 1 ]; then
  mapfile -t touched < <(product)
  what="every file"
elif [ -z "$since" ]; then
  touched=()
  what="no history to compare with (FC_LINT_ALL=1 reads every file)"
else
  mapfile -t touched < <(git diff --name-only "$since" -- | grep -Fx -f <(product) || true)
  what="what changed since $(git rev-parse --short "$since")"
fi
# A changed header is read through its own .cpp; one without a pair, through the files that
# include it. (Its includers' own code has not changed, and the compiler checks they still build.)
pairs="" alone=""
for h in $(printf '%s\n' "${touched[@]}" | grep '\.h$' || true); do
  if [ -f "${h%.h}.cpp" ]; then pairs+="${h%.h}.cpp"$'\n'; else alone+="#include \"$h\""$'\n'; fi
done
{
  printf '%s\n' "${touched[@]}" | grep '\.cpp$' || true
  printf '%s' "$pairs"
  [ -z "$alone" ] || product | grep '\.cpp$' | xargs grep -l -F -f <(printf '%s' "$alone") || true
} | sort -u | while read -r f; do
  [ -f "$f" ] && grep -q "\"file\": \"$root/$f\"" build-lint/compile_commands.json && echo "$f"; done >build-lint/tidy-files
echo "clang-tidy: $(wc -l <build-lint/tidy-files) files, $what"
xargs -r -P "${FC_JOBS:-$(nproc)}" -n 8 clang-tidy -p build-lint --quiet <build-lint/tidy-files >build-lint/tidy.log 2>&1 || true
if grep -q -e 'warning:' -e 'error:' build-lint/tidy.log; then grep -A3 -e 'warning:' -e 'error:' build-lint/tidy.log; exit 1; fi
echo "lint stage took $(( $(date +%s) - start )) s"
