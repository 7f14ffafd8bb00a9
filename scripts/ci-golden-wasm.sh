#!/usr/bin/env bash
# CI: the golden hash in the WebAssembly build, run under Node on the checkout's content. Reuses
# the web build's folder and libraries (scripts/web.sh makes them when missing): one more target.
# Usage: scripts/ci-golden-wasm.sh [BUILD_DIR]   (default build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-web}
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
echo "== golden hash, WebAssembly under Node =="
[ -f "$root/$dir/build.ninja" ] || "$root/scripts/web.sh" "$dir"
# Quiet when it builds, the whole log when it does not.
cmake --build "$root/$dir" --target fc_golden -j"${FC_JOBS:-$(nproc)}" >"$root/$dir/golden.log" 2>&1 ||
  { cat "$root/$dir/golden.log"; exit 1; }
node "$root/$dir/tests/golden/fc_golden.js" "$root/$dir/golden-state.json"
