#!/usr/bin/env bash
# CI: the leaderboard server. Builds only the game and the server, runs the server suite (real
# runs accepted and ranked, tampered ones refused, kill -9, a full disk) on SQLite and on a
# throwaway PostgreSQL cluster from Debian's package (restarted under load), skipped with a
# line saying why where PostgreSQL cannot start, then a short bounded load test.
# Usage: scripts/ci-server.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== leaderboard server =="
scripts/deps.sh postgresql
start=$(date +%s)
scripts/build.sh build -DFC_WERROR=ON >/dev/null
cmake --build build --target fruitcascade fruitcascade-server fc_server_load -j"${FC_JOBS:-$(nproc)}" >/dev/null
suite=(python3 tests/server/test_server.py --server build/server/fruitcascade-server
       --game build/fruitcascade --faults)
"${suite[@]}"
status=0
"${suite[@]}" --postgres --checks processes || status=$?
if [ "$status" -eq 77 ]; then echo "(PostgreSQL suite skipped: see the line above)"; elif [ "$status" -ne 0 ]; then exit "$status"; fi
build/bench/fc_server_load --server build/server/fruitcascade-server --game build/fruitcascade \
  --runs 8 --clients 4 --reads 200 --repeat 1
echo "server stage took $(( $(date +%s) - start )) s"
