#!/usr/bin/env bash
# Builds the game for the browser and writes the site (any static server can serve it).
# Usage: [FC_WEB_TEST=1] [FC_WEB_PROFILE=1] scripts/web.sh [BUILD_DIR]   (default build-web; the
# site goes to BUILD_DIR/site). A test build carries the browser test's probe and prints the
# game's log lines on the console; a release build does neither. A test build compiles in unity
# batches (half the CPU time), a release build each file alone. A profile build keeps the
# functions' names for the browser's profiler (bench/web/profile.js).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-web}
prefix=$("$root/scripts/web-prefix.sh" | tail -1)
"$root/scripts/deps.sh" fonttools fonts-comfortaa brotli
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

# The font cut to the Latin letters, punctuation and the replacement mark: half the download.
mkdir -p "$root/$dir"
font="$root/$dir/Comfortaa-Bold.ttf"
pyftsubset /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf --output-file="$font" \
  --unicodes="U+0020-007E,U+00A0-017F,U+2010-203A,U+20AC,U+2122,U+FFFD" --layout-features='*'

opts=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DFC_HOST=web -DFC_TESTS=OFF -DFC_BENCH=OFF
      -DFC_WERROR=ON -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
      -DFC_WEB_FONT="$font" -DFC_WEB_PROBE="$([ "${FC_WEB_TEST:-0}" = 1 ] && echo ON || echo OFF)")
[ "${FC_WEB_TEST:-0}" = 1 ] && opts+=(-DFC_UNITY=ON)
[ "${FC_WEB_PROFILE:-0}" = 1 ] && opts+=(-DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs)
stamp="$root/$dir/.configured-with"
if [ ! -f "$root/$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${opts[*]}" ]; then
  rm -f "$root/$dir/CMakeCache.txt"  # a new prefix: find its packages afresh
  emcmake cmake -S "$root" -B "$root/$dir" "${opts[@]}" >/dev/null
  echo "${opts[*]}" > "$stamp"
fi
cmake --build "$root/$dir" -j"${FC_JOBS:-$(nproc)}"

site="$root/$dir/site"
rm -rf "$site" && mkdir -p "$site"
# Files named by their content: a server lets a browser keep them for a year, so a repeat
# visit fetches only what has changed. FILE [SITE_NAME]: copies it in, prints its new name.
hashed() {
  local name=${2:-$(basename "$1")} h
  h=$(sha256sum "$1" | cut -c1-12)
  cp "$1" "$site/${name%.*}.$h.${name##*.}"
  echo "${name%.*}.$h.${name##*.}"
}
# The loading screen's backdrop, written into the page for its first paint (a data: URL).
backdrop=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(open(sys.argv[1]).read().strip(), safe=" =:/;,.-"))' \
  "$root/content/pictures/ui/loading_bg.svg")
fill() { sed -e "s|@JS@|$js|; s|@WASM@|$wasm|; s|@DATA@|$data|; s|@PAGE@|${page:-}|; s|@TURN@|$turn|" \
             -e "s|@ICON192@|$icon192|; s|@ICON512@|$icon512|; s|@TEST_BUILD@|$test_build|" \
             -e "s|@LOADING_BG@|$backdrop|" "$1"; }
test_build=false; [ "${FC_WEB_TEST:-0}" = 1 ] && test_build=true
js=$(hashed "$root/$dir/fruitcascade.js"); wasm=$(hashed "$root/$dir/fruitcascade.wasm")
data=$(hashed "$root/$dir/fruitcascade.data")
icon192=$(hashed "$root/web/icon-192.png"); icon512=$(hashed "$root/web/icon-512.png")
turn=$(hashed "$root/web/turn.js")
fill "$root/web/page.js" > "$root/$dir/page.js"
page=$(hashed "$root/$dir/page.js")
fill "$root/web/index.html" > "$site/index.html"
fill "$root/web/manifest.webmanifest" > "$site/manifest.webmanifest"
# The game's licence, and the bundled font's own licence text beside the game's.
cp "$root/LICENSE" "$site/LICENSE.txt"
cp /usr/share/doc/fonts-comfortaa/copyright "$site/Comfortaa-Bold.LICENSE.txt"
# The worker caches exactly this build, named by the hash of its files.
files=(./ "$page" "$turn" "$js" "$wasm" "$data" manifest.webmanifest "$icon192" "$icon512")
build=$(cd "$site" && cat index.html "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}"); list=${list%, }
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|$list|" "$root/web/sw.js" > "$site/sw.js"
# Copies compressed once here, at the best settings, for the server to send by Accept-Encoding.
for f in "$site"/*.{html,js,wasm,data,webmanifest}; do
  brotli -q 11 -k -f "$f" & gzip -9 -k -f "$f" & wait
done
echo "site: $site (build $build)"
