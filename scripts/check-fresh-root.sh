#!/usr/bin/env bash
# Installs the built .deb with apt into a fresh Debian 12 root and starts the game headless there,
# as a new user's machine would. The root is made once with debootstrap and cached outside the
# checkout; each check works in a throw-away copy of it.
# Usage (as root): scripts/check-fresh-root.sh [PACKAGE.deb]
#   FC_ROOT_CACHE  where the root is cached (default /var/cache/fruitcascade)
#   FC_MIRROR      the Debian mirror debootstrap uses (default http://deb.debian.org/debian)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "${1:-$(ls "$root"/build/fruitcascade_*.deb | head -1)}")
cache=${FC_ROOT_CACHE:-/var/cache/fruitcascade}
base=$cache/bookworm-root
"$root/scripts/deps.sh" debootstrap
if [ ! -d "$base" ]; then
  mkdir -p "$cache"
  rm -rf "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "${FC_MIRROR:-http://deb.debian.org/debian}"
  mv "$base.tmp" "$base"
fi
work=$(mktemp -d "$cache/check.XXXXXX")
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  umount "$work/tmp/.X11-unix" 2>/dev/null || true
  umount "$work/proc" 2>/dev/null || true
  rm -rf --one-file-system "$work"  # never into a mount that is still there
}
trap cleanup EXIT
cp -a "$base/." "$work/"
cp "$deb" "$work/tmp/"
cp /etc/resolv.conf "$work/etc/resolv.conf"
mount -t proc proc "$work/proc"
in_root() { chroot "$work" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
# apt takes every installed file away again.
remove_and_check() {
  in_root apt-get remove -y -qq fruitcascade >/dev/null 2>&1
  left=$(ls -d "$work"/usr/bin/fruitcascade "$work"/usr/share/fruitcascade 2>/dev/null || true)
  [ -z "$left" ] || { echo "left after apt remove: $left"; exit 1; }
  echo "apt remove fruitcascade left none of its files"
}

in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -qq ./$(basename "$deb")" >"$cache/fresh-root-apt.log" 2>&1 ||
  { cat "$cache/fresh-root-apt.log"; exit 1; }
echo "installed $(basename "$deb") with apt into a fresh Debian $(cat "$work/etc/debian_version") root"
in_root fruitcascade --version
set +e
in_root sh -c 'cd /root && fruitcascade --headless --seconds 5' >"$cache/fresh-root-run.log" 2>&1
code=$?
set -e
grep -m1 "^content: " "$cache/fresh-root-run.log" || true
tail -1 "$cache/fresh-root-run.log"
echo "fruitcascade --headless --seconds 5 exited with $code"
[ "$code" = 0 ] || exit "$code"

# A window too where Xvfb is at hand: SDL's video driver and the font load as on a desktop.
command -v Xvfb >/dev/null || { remove_and_check; exit 0; }
display=$((100 + $$ % 100))
Xvfb ":$display" -screen 0 600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
mkdir -p "$work/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$work/tmp/.X11-unix"
set +e
# Past the main menu's first still moment (about 4 s), where a resting window once stopped
# watching the time limit.
in_root DISPLAY=":$display" sh -c 'cd /root && timeout 60 fruitcascade --seconds 8' >"$cache/fresh-root-window.log" 2>&1
code=$?
set -e
grep -m1 "^video: " "$cache/fresh-root-window.log" || true
echo "fruitcascade --seconds 8 (a window on Xvfb) exited with $code"
[ "$code" = 0 ] || exit "$code"
remove_and_check
