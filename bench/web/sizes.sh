#!/usr/bin/env bash
# Sizes of the web build's files, raw and gzipped (-9), and their sum.
# Usage: bench/web/sizes.sh [SITE_DIR]   (default build-web/site)
set -euo pipefail
site=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build-web/site}
total=0; totalgz=0
printf '%-22s %10s %10s\n' file bytes gzipped
for f in "$site"/*; do
  raw=$(stat -c %s "$f"); gz=$(gzip -9c "$f" | wc -c)
  total=$((total + raw)); totalgz=$((totalgz + gz))
  printf '%-22s %10d %10d\n' "$(basename "$f")" "$raw" "$gz"
done
printf '%-22s %10d %10d\n' all "$total" "$totalgz"
