#!/usr/bin/env bash
# A prefix of libraries built once per key, in a cache outside the checkout: the cache folder
# CACHE when given, else /var/cache/fruitcascade-NAME for root (CI), else the user's cache
# folder. A warm machine skips the build. Builds of one key at once take turns on a lock: none
# removes another's work, and who waited finds it done. BUILD... runs with PREFIX and an empty
# WORK folder (removed after) appended. Prints the prefix on its last line.
# Usage: scripts/keyed-cache.sh NAME KEY CACHE BUILD...
set -euo pipefail
name=$1 key=$2 cache=$3; shift 3
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
default_cache=/var/cache/fruitcascade-$name
[ "$(id -u)" -eq 0 ] || default_cache=${XDG_CACHE_HOME:-$HOME/.cache}/fruitcascade-$name
cache=${cache:-$default_cache}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache" 2>/dev/null || { $sudo mkdir -p "$cache" && $sudo chown "$(id -u)" "$cache"; }
exec 9>"$cache/.lock-$key"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
work=$cache/work-$key
rm -rf "$work" "$prefix"; mkdir -p "$work" "$prefix"
"$@" "$prefix" "$work"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
