#!/usr/bin/env bash
# Builds, installs into BUILD_DIR/stage (a prefix to look at or copy anywhere) and packs
# BUILD_DIR/fruitcascade_VERSION_ARCH.deb, and draws the store screenshots (map, level) into
# BUILD_DIR/screenshots/, ready for the AppStream data once the game has a real homepage.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build, the folder ./test uses)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
"$root/scripts/deps.sh" dpkg-dev
"$root/scripts/build.sh" "$dir" -DFC_WERROR=ON  # as ./test configures it, so nothing rebuilds
rm -rf "${root:?}/$dir/stage" "$root/$dir"/fruitcascade_*.deb
cmake --install "$root/$dir" --prefix "$root/$dir/stage" >/dev/null
(cd "$root/$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$root/$dir/cpack.log"; exit 1; }

shots=$root/$dir/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$shots"
shoot() {  # NAME SCRIPT [ARGS...]: the installed game's own headless screenshot
  local name=$1 script=$2
  shift 2
  printf '%s\nat 9 screenshot %s\nat 9 quit\n' "$script" "$shots/$name.png" >"$data/$name.script"
  "$root/$dir/stage/bin/fruitcascade" --headless --seed 7 --clock 2026-12-24T10:00:00 \
    --data-dir "$data/$name" --script "$data/$name.script" "$@" 2>"$data/$name.log" ||
    { cat "$data/$name.log"; exit 1; }
}
shoot map "at 4 tap-object Map/Canvas/Menu/Play"
shoot level "at 4.5 autoplay 0.5" --scene MainGame --level-def \
  '{"Level":2,"MissionType":"COLLECTION","Collection":[{"KeoCollection":"TAO","Count":10}],"TimePlay":60}'

echo "installed: $root/$dir/stage"
echo "screenshots: $shots"
ls "$root/$dir"/fruitcascade_*.deb
