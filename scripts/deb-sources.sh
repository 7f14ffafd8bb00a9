#!/usr/bin/env bash
# Makes sure apt knows Debian's source lines, which `apt-get source` needs (the web libraries,
# cpp-httplib for libc++).
# Usage: scripts/deb-sources.sh
set -euo pipefail
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
# Only when apt knows none, a file of their own holds them (the system's files stay as they
# are), saying why.
sources_file=/etc/apt/sources.list.d/fruitcascade-deb-src.sources
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && exit 0
echo "deb-sources: apt has no Debian source lines; adding them in $sources_file" >&2
{
  echo "# Added by Fruit Cascade's scripts/deb-sources.sh: the web build compiles SDL2, SDL2_image,"
  echo "# SDL2_ttf, FreeType and SQLite, and CI cpp-httplib, from these sources (apt-get source)."
  echo "# Safe to remove."
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$sources_file" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" && echo
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) \(.*\)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/p' \
      /etc/apt/sources.list
  fi
} | $sudo tee "$sources_file" >/dev/null
$sudo apt-get update -qq
