#!/usr/bin/env bash
# The wasm libraries (built by scripts/web-libs.sh) in a prefix outside the checkout, keyed by
# the toolchain's and sources' versions and by that script, so a warm machine skips the build
# (scripts/keyed-cache.sh: /var/cache/fruitcascade-web for root, CI; or FC_WEB_CACHE).
# A plain user needs no sudo when the packages and Debian's source lines are present.
# Prints the prefix on its last line.
# Usage: scripts/web-prefix.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(libsdl2 libsdl2-image libsdl2-ttf freetype sqlite3)

source_version() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

"$root/scripts/deps.sh" emscripten dpkg-dev tcl
"$root/scripts/deb-sources.sh"
key=$( { dpkg-query -W -f='${Version}' emscripten; for p in "${packages[@]}"; do source_version "$p"; done
         cat "$root/scripts/web-libs.sh"; } | sha256sum | cut -c1-16)
"$root/scripts/keyed-cache.sh" web "$key" "${FC_WEB_CACHE:-}" "$root/scripts/web-libs.sh"
