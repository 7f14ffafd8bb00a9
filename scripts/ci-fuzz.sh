#!/usr/bin/env bash
# CI: builds the libFuzzer targets (clang 14, ASan+UBSan) and runs each for FUZZ_SECONDS,
# FC_JOBS at a time, from seeds out of content/, tests/fixtures/ and tests/fuzz/seeds/. A crash
# fails the stage and prints its input.
# Usage: scripts/ci-fuzz.sh [TARGET...]   (default: every target)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== fuzzing =="
scripts/deps.sh clang-14 libclang-rt-14-dev
seconds=${FUZZ_SECONDS:-25}
jobs=${FC_JOBS:-5}  # targets at once; two rounds for the nine
build=build-fuzz
start=$(date +%s)
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DFC_FUZZ=ON -DFC_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Quiet when it builds, the whole log when it does not.
cmake --build "$build" --target fc_fuzzers fc_synth fruitcascade -j"${FC_JOBS:-$(nproc)}" \
  >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
# The fuzz targets link the game with the null backend: no SDL in any of them.
scripts/check-no-sdl.sh "$build"/tests/fuzz/fuzz_* >"$build/no-sdl.log" 2>&1 ||
  { cat "$build/no-sdl.log"; exit 1; }
sed -n '/fuzz_scene$/,/^==/p' "$build/no-sdl.log" | sed '$d'
echo "no SDL in the $(grep -c '^==' "$build/no-sdl.log") fuzz targets (ldd, nm)"
out="$build/fuzz-runs"
rm -rf "$out"
mkdir -p "$out"

# Seeds, one folder a target.
seed() { mkdir -p "$out/seeds/$1"; shift; for f in "$@"; do [ -f "$f" ] && cp "$f" "$out/seeds/${dir}/"; done; }
dir=scene; seed scene content/scenes/*.json tests/fixtures/*/scenes/*.json \
  $(find content/prefabs tests/fixtures -name '*.json' | head -20)
dir=score; seed score content/audio/*.score
dir=settings; seed settings content/settings/*.json
dir=text; seed text content/text/*.txt
for t in level_def script command_line replay request; do dir=$t; seed "$t" tests/fuzz/seeds/$t/*; done
mkdir -p "$out/seeds/wav" "$out/seeds/store"
# A rendered score and a saved store, made by the game's own code.
"$build/tools/fc_synth" content/audio/click.score "$out/seeds/wav/click.wav" >/dev/null
"$build/fruitcascade" --headless --data-dir "$out/store-data" --scene EngineCheck --seconds 0.1 2>/dev/null
cp "$out/store-data/progress.sqlite" "$out/seeds/store/"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene level_def script score wav settings text command_line store replay request)
run() {
  local t=$1
  mkdir -p "$out/corpus/$t" "$out/crash/$t"
  if ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/crash/$t/" \
      "$out/corpus/$t" "$out/seeds/$t" >"$out/$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$') runs, no crash"
  else
    echo "fuzz_$t: FAILED"
    tail -30 "$out/$t.log"
    for f in "$out/crash/$t"/*; do
      [ -f "$f" ] && { echo "input $f:"; od -c "$f" | head -20; }
    done
    return 1
  fi
}
export -f run
export out build seconds
# Scratch files on tmpfs where there is one: the store target would wait on syncs otherwise.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'
echo "fuzz stage took $(( $(date +%s) - start )) s"
