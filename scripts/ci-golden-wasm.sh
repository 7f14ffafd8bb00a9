#!/usr/bin/env bash
# CI: the golden hash in the WebAssembly build, run under Node on the checkout's content. Reuses
# the web build's folder and libraries (scripts/web.sh makes them when missing): one more target.
# Then the run it recorded in WebAssembly is checked natively, as the leaderboard server checks a
# submitted run: accepted, with the score the browser's build reported. The native server comes
# from NATIVE_DIR (CI's suite built it there already; built when missing).
# Usage: scripts/ci-golden-wasm.sh [BUILD_DIR [NATIVE_DIR]]   (default build-web, build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-web}
native=${2:-build}
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
echo "== golden hash, WebAssembly under Node =="
[ -f "$root/$dir/build.ninja" ] || "$root/scripts/web.sh" "$dir"
# Quiet when it builds, the whole log when it does not.
cmake --build "$root/$dir" --target fc_golden -j"${FC_JOBS:-$(nproc)}" >"$root/$dir/golden.log" 2>&1 ||
  { cat "$root/$dir/golden.log"; exit 1; }
run="$root/$dir/golden-run.fcr"
node "$root/$dir/tests/golden/fc_golden.js" "$root/$dir/golden-state.json" "$run" |
  tee "$root/$dir/golden.out"

echo "== the run recorded in WebAssembly, verified natively =="
if [ -f "$root/$native/build.ninja" ]; then
  cmake --build "$root/$native" --target fruitcascade-server -j"${FC_JOBS:-$(nproc)}" >/dev/null
else
  FC_TARGET=fruitcascade-server "$root/scripts/build.sh" "$native" -DFC_WERROR=ON >/dev/null
fi
node "$root/tests/golden/verdict.js" "$root/$native/server/fruitcascade-server" "$root/content" \
  "$root/$dir/golden.out" "$run"
