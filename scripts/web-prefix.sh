#!/usr/bin/env bash
# The wasm libraries (built by scripts/web-libs.sh) in a prefix outside the checkout, keyed by
# the toolchain's and sources' versions and by that script, so a warm machine skips the build.
# The cache is /var/cache/fruitcascade-web for root (CI), else the user's cache folder, or
# FC_WEB_CACHE. Builds at once on one machine take turns on a lock: none removes another's work.
# A plain user needs no sudo when the packages and Debian's source lines are present.
# Prints the prefix on its last line.
# Usage: scripts/web-prefix.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(libsdl2 libsdl2-image libsdl2-ttf freetype sqlite3)
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get source needs deb-src lines for the same Debian sources. Only when apt knows none, a
# file of their own holds them (the system's files stay as they are), saying why.
sources_file=/etc/apt/sources.list.d/fruitcascade-deb-src.sources
enable_sources() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && return 0
  echo "web-prefix: apt has no Debian source lines; adding them in $sources_file" >&2
  {
    echo "# Added by Fruit Cascade's scripts/web-prefix.sh: the web build compiles SDL2, SDL2_image,"
    echo "# SDL2_ttf, FreeType and SQLite from these sources (apt-get source). Safe to remove."
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$sources_file" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" && echo
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) \(.*\)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/p' \
        /etc/apt/sources.list
    fi
  } | $sudo tee "$sources_file" >/dev/null
  $sudo apt-get update -qq
}

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

"$root/scripts/deps.sh" emscripten dpkg-dev tcl
enable_sources
key=$( { dpkg-query -W -f='${Version}' emscripten; for p in "${packages[@]}"; do source_version "$p"; done
         cat "$root/scripts/web-libs.sh"; } | sha256sum | cut -c1-16)
default_cache=/var/cache/fruitcascade-web
[ "$(id -u)" -eq 0 ] || default_cache=${XDG_CACHE_HOME:-$HOME/.cache}/fruitcascade-web
cache=${FC_WEB_CACHE:-$default_cache}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache" 2>/dev/null || { $sudo mkdir -p "$cache" && $sudo chown "$(id -u)" "$cache"; }
# One build of a key at a time; who waited finds it done.
exec 9>"$cache/.lock-$key"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
work=$cache/work-$key
rm -rf "$work" "$prefix"; mkdir -p "$work" "$prefix"
"$root/scripts/web-libs.sh" "$prefix" "$work"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
