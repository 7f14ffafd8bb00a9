#!/usr/bin/env bash
# scripts/deps.sh against a stand-in package manager: nothing missing calls nothing, two runs at
# once take turns (the second installs nothing), and a package manager held elsewhere is named
# in one line. Every wait is bounded.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'touch "$tmp/release"; rm -rf "$tmp"' EXIT
fail() { echo "deps-turns: $*" >&2; exit 1; }
until_file() { for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }

# The stand-ins: dpkg-query reads the installed list, apt-get logs each call; an install waits
# for $tmp/release once it has begun, and refuses while another one runs, as dpkg's lock does.
mkdir "$tmp/bin"
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
grep -qx "${!#}" "$FAKE/installed" && printf 'install ok installed'
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$FAKE/calls"
[ -z "${FAKE_HELD:-}" ] || { echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2; exit 100; }
[[ " $* " == *" install "* ]] || exit 0
mkdir "$FAKE/running" 2>/dev/null || { echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (apt-get)" >&2; exit 100; }
echo begun >"$FAKE/begun"
for _ in $(seq 300); do [ -e "$FAKE/release" ] && break; sleep 0.1; done
printf '%s\n' "${@: -1}" >>"$FAKE/installed"
rmdir "$FAKE/running"
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin"/*
sed -n '/^pkgs=(/,/)/p' "$root/scripts/deps.sh" | tr ' ()' '\n' | grep -v '^pkgs=\|^"\|^$' >"$tmp/installed"
export FAKE=$tmp TMPDIR=$tmp PATH="$tmp/bin:$PATH"
deps() { timeout 60 "$root/scripts/deps.sh" "$@"; }

deps >/dev/null 2>&1 || fail "with nothing missing it failed"
[ ! -e "$tmp/calls" ] || fail "with nothing missing it called apt-get: $(cat "$tmp/calls")"

deps fc-extra >"$tmp/first.log" 2>&1 &
first=$!
until_file "$tmp/begun" || fail "the first run never began its install"
deps fc-extra >"$tmp/second.log" 2>&1 &
second=$!
for _ in $(seq 300); do grep -q waiting "$tmp/second.log" && break; kill -0 $second 2>/dev/null || break; sleep 0.1; done
touch "$tmp/release"
wait $first || fail "the first run failed: $(cat "$tmp/first.log")"
wait $second || fail "the second run failed beside the first: $(cat "$tmp/second.log")"
grep -q "another deps.sh is installing packages; waiting" "$tmp/second.log" ||
  fail "the second run did not say it waits: $(cat "$tmp/second.log")"
[ "$(grep -c ' install ' "$tmp/calls")" = 1 ] || fail "installed more than once: $(cat "$tmp/calls")"

code=0
FAKE_HELD=1 deps fc-other >"$tmp/held.log" 2>&1 || code=$?
[ "$code" = 1 ] || fail "a held package manager ended with $code"
[ "$(tail -1 "$tmp/held.log")" = "deps.sh: the package manager is busy (held by process 4242 (unattended-upgr)): wait until it ends, then run this again" ] ||
  fail "a held package manager is not named in one line: $(cat "$tmp/held.log")"
echo "deps.sh: nothing missing calls nothing; two runs take turns; a held lock is named"
