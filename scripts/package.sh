#!/usr/bin/env bash
# Builds, installs into BUILD_DIR/stage (a prefix to look at or copy anywhere) and packs
# BUILD_DIR/fruitcascade_VERSION_ARCH.deb.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build, the folder ./test uses)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
"$root/scripts/deps.sh" dpkg-dev
opts=()
[ "${CI:-}" = "true" ] && opts+=(-DFC_WERROR=ON)  # as ./test configures, so nothing rebuilds
"$root/scripts/build.sh" "$dir" "${opts[@]}"
rm -rf "${root:?}/$dir/stage" "$root/$dir"/fruitcascade_*.deb
cmake --install "$root/$dir" --prefix "$root/$dir/stage" >/dev/null
(cd "$root/$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$root/$dir/cpack.log"; exit 1; }
echo "installed: $root/$dir/stage"
ls "$root/$dir"/fruitcascade_*.deb
