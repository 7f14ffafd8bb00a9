#!/usr/bin/env bash
# Configures when the build folder is new or its options changed, then builds incrementally.
# Usage: [FC_TARGET="NAME..."] scripts/build.sh DIR [cmake options...]   (FC_TARGET: only those)
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
stamp="$root/$dir/.configured-with"
wanted="${CXX:-} $*"
if [ ! -f "$root/$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  echo "$wanted" > "$stamp"
fi
targets=()
for t in ${FC_TARGET:-}; do targets+=(--target "$t"); done
cmake --build "$root/$dir" -j"${FC_JOBS:-$(nproc)}" "${targets[@]}"
