#!/usr/bin/env bash
# CI: the site server against its contract, the web test build (its libraries from a prefix
# cached outside the checkout), the golden hash under Node, then the phone test and the failure
# tests in Debian's Chromium, and the leaderboard on the page against the real server (the native
# build's). Screenshots of each state go to build-web-test/shots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
node_pkgs=(); command -v npm >/dev/null || node_pkgs=(nodejs npm)  # any Node.js 18 or later
"$root/scripts/deps.sh" chromium "${node_pkgs[@]}"
node "$root/tests/web/serve.test.js"
FC_WEB_TEST=1 "$root/scripts/web.sh" build-web-test
"$root/scripts/ci-golden-wasm.sh" build-web-test
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
node "$root/tests/web/phone.test.js" "$root/build-web-test/site" "$root/build-web-test/shots"
node "$root/tests/web/failures.test.js" "$root/build-web-test/site" "$root/build-web-test/shots"
node "$root/tests/web/turn.test.js" "$root/build-web-test/site" "$root/build-web-test/shots"
FC_TARGET=fruitcascade-server "$root/scripts/build.sh" build -DFC_WERROR=ON >/dev/null
node "$root/tests/web/leaderboard.test.js" "$root/build/server/fruitcascade-server" \
  "$root/build-web-test/site" "$root/build-web-test/shots"
echo "web stage took $(( $(date +%s) - start )) s"
