#!/usr/bin/env bash
# CI: the web build (its libraries from a prefix cached outside the checkout), the golden hash
# under Node, then the phone test in Debian's Chromium. Screenshots of each state go to
# build-web/shots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
node_pkgs=(); command -v npm >/dev/null || node_pkgs=(nodejs npm)  # any Node.js 18 or later
"$root/scripts/deps.sh" chromium "${node_pkgs[@]}"
"$root/scripts/web.sh" build-web
"$root/scripts/ci-golden-wasm.sh" build-web
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
node "$root/tests/web/phone.test.js" "$root/build-web/site" "$root/build-web/shots"
echo "web stage took $(( $(date +%s) - start )) s"
