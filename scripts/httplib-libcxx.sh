#!/usr/bin/env bash
# cpp-httplib built against libc++ (clang 14), for CI's clang build of the server: Debian ships
# only the split header and a libstdc++ library. Built from Debian's own source (its patches
# applied) with Debian's features, into a prefix outside the checkout keyed by the source's and
# the compiler's versions and by this script (scripts/keyed-cache.sh:
# /var/cache/fruitcascade-httplib for root, CI; or FC_HTTPLIB_CACHE), so a warm machine skips it.
# Prints the prefix (include/httplib.h, lib/libcpp-httplib.a) on its last line.
# Usage: scripts/httplib-libcxx.sh   (--build PREFIX WORK: the build itself, for keyed-cache.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --build ]; then
  prefix=$2 work=$3
  (cd "$work" && apt-get source -qq "cpp-httplib=$FC_HTTPLIB_VERSION" >source.log 2>&1) ||
    { cat "$work/source.log" >&2; exit 1; }
  src=$(find "$work" -maxdepth 1 -type d -name 'cpp-httplib-*' | head -1)
  python3 "$src/split.py" --out "$work/split" >/dev/null
  # The features and the poll() loop of Debian's library (its pkg-config file, debian/rules).
  clang++-14 -std=c++11 -stdlib=libc++ -O2 -g1 -fPIC -DCPPHTTPLIB_USE_POLL -DCPPHTTPLIB_OPENSSL_SUPPORT \
    -DCPPHTTPLIB_ZLIB_SUPPORT -DCPPHTTPLIB_BROTLI_SUPPORT -I"$work/split" \
    -c "$work/split/httplib.cc" -o "$work/httplib.o"
  mkdir -p "$prefix/include" "$prefix/lib"
  ar rcs "$prefix/lib/libcpp-httplib.a" "$work/httplib.o"
  cp "$work/split/httplib.h" "$prefix/include/"
  exit 0
fi
"$root/scripts/deps.sh" clang-14 libc++-14-dev libc++abi-14-dev libssl-dev zlib1g-dev libbrotli-dev \
  dpkg-dev python3 >&2
"$root/scripts/deb-sources.sh"
version=$(apt-cache showsrc cpp-httplib | awk '/^Version:/ {print $2}' | sort -V | tail -1)
[ -n "$version" ] || { echo "httplib-libcxx: apt has no source for cpp-httplib (deb-src lines)" >&2; exit 1; }
key=$( { echo "$version"; dpkg-query -W -f='${Version}' clang-14 libc++-14-dev; cat "$0"; } |
       sha256sum | cut -c1-16)
FC_HTTPLIB_VERSION=$version "$root/scripts/keyed-cache.sh" httplib "$key" "${FC_HTTPLIB_CACHE:-}" "$0" --build
