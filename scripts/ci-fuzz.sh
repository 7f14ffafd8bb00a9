#!/usr/bin/env bash
# CI: runs each libFuzzer target of CI's clang build (scripts/clang-build.sh: clang 14,
# ASan+UBSan), FC_JOBS at a time, starting from its corpus in the repository
# (tests/fuzz/corpus/NAME, every input worth keeping) and from seeds made out of content/ and
# tests/fixtures/. Each target runs FUZZ_SECONDS (its corpus keeps what earlier runs found),
# the store FUZZ_STORE_SECONDS: its faults took the most inputs to find. A crash
# fails the stage and prints its input. FUZZ_KEEP=1 merges what found new coverage into
# tests/fuzz/corpus/NAME, to commit.
# Usage: scripts/ci-fuzz.sh [NAME...]   (default: every fuzz_NAME target there is)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== fuzzing =="
start=$(date +%s)
build=build-clang
mkdir -p "$build"
FC_TARGET="fc_fuzzers fc_synth fruitcascade" scripts/clang-build.sh >"$build/fuzz-build.log" 2>&1 ||
  { cat "$build/fuzz-build.log"; exit 1; }  # quiet when it builds, the whole log when it does not
# The fuzz targets link the game with the null backend: no SDL in any of them.
scripts/check-no-sdl.sh "$build"/tests/fuzz/fuzz_* >"$build/no-sdl.log" 2>&1 ||
  { cat "$build/no-sdl.log"; exit 1; }
echo "no SDL in the $(grep -c '^==' "$build/no-sdl.log") fuzz targets (ldd, nm)"
out="$build/fuzz-runs"
rm -rf "$out"
mkdir -p "$out"

# Seeds made from the game's own files, one folder a target.
seed() { local t=$1; shift; mkdir -p "$out/seeds/$t"; for f in "$@"; do [ -f "$f" ] && cp "$f" "$out/seeds/$t/"; done; }
seed scene content/scenes/*.json tests/fixtures/*/scenes/*.json \
  $(find content/prefabs tests/fixtures -name '*.json' | head -20)
seed score content/audio/*.score
seed settings content/settings/*.json
seed text content/text/*.txt
mkdir -p "$out/seeds/wav" "$out/seeds/store"
# A rendered score and a saved store, made by the game's own code.
"$build/tools/fc_synth" content/audio/click.score "$out/seeds/wav/click.wav" >/dev/null
"$build/fruitcascade" --headless --data-dir "$out/store-data" --scene EngineCheck --seconds 0.1 2>/dev/null
cp "$out/store-data/progress.sqlite" "$out/seeds/store/"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/tests/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("${f##*/fuzz_}"); done
fi
# The longest first, so the short ones share the other slots meanwhile.
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | awk '$0 == "store" {print; next} {rest[++n] = $0} END {for (i = 1; i <= n; i++) print rest[i]}')
run() {
  local t=$1 seconds=$FUZZ_SECONDS
  [ "$t" = store ] && seconds=$FUZZ_STORE_SECONDS
  mkdir -p "$out/corpus/$t" "$out/crash/$t" "$out/seeds/$t" "tests/fuzz/corpus/$t"
  if ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/crash/$t/" \
      "$out/corpus/$t" "tests/fuzz/corpus/$t" "$out/seeds/$t" >"$out/$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$') runs in $seconds s, no crash"
  else
    echo "fuzz_$t: FAILED"
    tail -30 "$out/$t.log"
    for f in "$out/crash/$t"/*; do
      [ -f "$f" ] && { echo "input $f:"; od -c "$f" | head -20; }
    done
    return 1
  fi
  if [ "${FUZZ_KEEP:-0}" = 1 ]; then
    ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/fuzz_$t" -merge=1 "tests/fuzz/corpus/$t" \
      "$out/corpus/$t" >>"$out/$t.log" 2>&1
  fi
}
export -f run
export out build
export FUZZ_SECONDS=${FUZZ_SECONDS:-10} FUZZ_STORE_SECONDS=${FUZZ_STORE_SECONDS:-120}
# Scratch files on tmpfs where there is one: the store target would wait on syncs otherwise.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
printf '%s\n' "${targets[@]}" | xargs -P "${FC_JOBS:-4}" -I{} bash -c 'run {}'
echo "fuzz stage took $(( $(date +%s) - start )) s"
