#!/usr/bin/env bash
# Builds the game for the browser and writes the site (any static server can serve it).
# Usage: scripts/web.sh [BUILD_DIR]   (default build-web; the site goes to BUILD_DIR/site)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-web}
prefix=$("$root/scripts/web-prefix.sh" | tail -1)
"$root/scripts/deps.sh" fonttools fonts-comfortaa
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

# The font cut to the Latin letters, punctuation and the replacement mark: half the download.
mkdir -p "$root/$dir"
font="$root/$dir/Comfortaa-Bold.ttf"
pyftsubset /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf --output-file="$font" \
  --unicodes="U+0020-007E,U+00A0-017F,U+2010-203A,U+20AC,U+2122,U+FFFD" --layout-features='*'

opts=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DFC_HOST=web -DFC_TESTS=OFF -DFC_BENCH=OFF
      -DFC_WERROR=ON -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
      -DFC_WEB_FONT="$font")
stamp="$root/$dir/.configured-with"
if [ ! -f "$root/$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${opts[*]}" ]; then
  rm -f "$root/$dir/CMakeCache.txt"  # a new prefix: find its packages afresh
  emcmake cmake -S "$root" -B "$root/$dir" "${opts[@]}" >/dev/null
  echo "${opts[*]}" > "$stamp"
fi
cmake --build "$root/$dir" -j"${FC_JOBS:-$(nproc)}"

site="$root/$dir/site"
rm -rf "$site" && mkdir -p "$site"
cp "$root/$dir"/fruitcascade.{js,wasm,data} "$site/"
cp "$root"/web/{index.html,page.js,manifest.webmanifest,icon-192.png,icon-512.png} "$site/"
# The game's licence, and the bundled font's own licence text beside the game's.
cp "$root/LICENSE" "$site/LICENSE.txt"
cp /usr/share/doc/fonts-comfortaa/copyright "$site/Comfortaa-Bold.LICENSE.txt"
# The worker caches exactly this build, named by the hash of its files.
files=(./ index.html page.js fruitcascade.js fruitcascade.wasm fruitcascade.data
       manifest.webmanifest icon-192.png icon-512.png)
build=$(cd "$site" && cat "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}"); list=${list%, }
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|$list|" "$root/web/sw.js" > "$site/sw.js"
echo "site: $site (build $build)"
