#!/usr/bin/env bash
# Shows that each binary given runs without SDL: its shared libraries (ldd) and no SDL symbol
# linked in statically. Exit 1 naming the first binary that has SDL.
# Usage: scripts/check-no-sdl.sh BINARY...
set -euo pipefail
for bin in "$@"; do
  echo "== $bin"
  libs=$(ldd "$bin")
  echo "$libs"
  if grep -i 'libSDL' <<<"$libs"; then
    echo "$bin links SDL" >&2
    exit 1
  fi
  syms=$(nm -C "$bin" | grep -E ' (SDL|IMG|TTF)_[A-Za-z]' || true)
  if [ -n "$syms" ]; then
    head -3 <<<"$syms"
    echo "$bin has SDL linked in" >&2
    exit 1
  fi
done
