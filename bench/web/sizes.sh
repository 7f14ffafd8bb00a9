#!/usr/bin/env bash
# Sizes of the web build's files: raw, and the precompressed copies a server sends (brotli, gzip);
# a file without copies goes as it is. Then the sums.
# Usage: bench/web/sizes.sh [SITE_DIR]   (default build-web/site)
set -euo pipefail
site=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build-web/site}
total=0; totalbr=0; totalgz=0
printf '%-34s %10s %10s %10s\n' file bytes brotli gzip
for f in "$site"/*; do
  case "$f" in *.br|*.gz) continue ;; esac
  raw=$(stat -c %s "$f"); br=$raw; gz=$raw
  [ -f "$f.br" ] && br=$(stat -c %s "$f.br")
  [ -f "$f.gz" ] && gz=$(stat -c %s "$f.gz")
  total=$((total + raw)); totalbr=$((totalbr + br)); totalgz=$((totalgz + gz))
  printf '%-34s %10d %10d %10d\n' "$(basename "$f")" "$raw" "$br" "$gz"
done
printf '%-34s %10d %10d %10d\n' all "$total" "$totalbr" "$totalgz"
