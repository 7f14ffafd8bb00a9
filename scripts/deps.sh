#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing: with everything
# present it installs nothing and needs no root. Two runs at once (./play beside ./play --web)
# take turns, and a package manager held by another program is waited for, then named.
# Usage: scripts/deps.sh [extra-package ...]
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
      libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-comfortaa
      libcpp-httplib-dev libpq-dev libssl-dev libcurl4-openssl-dev "$@")
find_missing() {
  missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
}
find_missing
((${#missing[@]})) || exit 0

# Our runs take turns on a lock file; the second then finds what the first installed.
lock=${TMPDIR:-/tmp}/fruitcascade-deps.lock
[ -e "$lock" ] || (umask 0; : >"$lock")
exec 9<"$lock"
if ! flock -n 9; then
  echo "deps.sh: another deps.sh is installing packages; waiting for it to finish"
  flock 9
  find_missing
  ((${#missing[@]})) || exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wait=(-o DPkg::Lock::Timeout=120)  # an install elsewhere often ends within a minute or two
if ! { $sudo apt-get "${wait[@]}" update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq \
         --no-install-recommends "${missing[@]}"; } 2>"$log"; then
  cat "$log" >&2
  holder=$(grep -o 'held by process [0-9]* ([^)]*)' "$log" | head -1 || true)
  if grep -q "Could not get lock" "$log"; then
    echo "deps.sh: the package manager is busy${holder:+ (${holder})}: wait until it ends, then run this again" >&2
  fi
  exit 1
fi
cat "$log" >&2
