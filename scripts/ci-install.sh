#!/usr/bin/env bash
# CI: the game installs like a Linux game. Installs into a temporary prefix, moves it, and plays a
# level with the bot from another folder; validates the desktop entry and AppStream data; checks
# the .deb's files and dependencies, and that lintian finds no error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
start=$(date +%s)
"$root/scripts/deps.sh" dpkg-dev desktop-file-utils appstream lintian
"$root/scripts/package.sh" build
build=$root/build
id=io.github.fruitcascade.FruitCascade
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "ci-install: $*" >&2; exit 1; }

echo "== install into a prefix, then move it =="
cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/moved"
prefix=$tmp/moved
for f in bin/fruitcascade bin/fruitcascade-server share/fruitcascade/scenes/Map.json share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/$id.png share/man/man6/fruitcascade.6.gz; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
! find "$prefix/share/fruitcascade" -name '*.md' | grep -q . || fail "content notes were installed"
for size in 64 128 256 512; do  # a PNG's width and height stand at bytes 16..23
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ "$(od -An -j16 -N8 -tx1 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "$png is not ${size}x${size}"
done

echo "== the installed binary plays a level from another folder =="
mkdir "$tmp/elsewhere" && cd "$tmp/elsewhere"
[ "$("$prefix/bin/fruitcascade" --version)" = "fruitcascade $version" ] || fail "--version"
"$prefix/bin/fruitcascade" --help | grep -- '--level-def' >/dev/null || fail "--help"
"$prefix/bin/fruitcascade-server" --help | grep -- '--listen' >/dev/null || fail "the server's --help"
printf 'at 4.5 autoplay 0.2\nat 30 dump %s\nat 30 quit\n' "$tmp/dump.json" >"$tmp/play.script"
"$prefix/bin/fruitcascade" --headless --data-dir "$tmp/data" --seed 7 --scene MainGame \
  --level-def '{"Level":1,"MissionType":"SCORE","TargetScore":300,"TimePlay":15}' \
  --script "$tmp/play.script" 2>"$tmp/play.log" || { cat "$tmp/play.log"; fail "the level run failed"; }
grep -q "\"content: $prefix/share/fruitcascade\"" "$tmp/dump.json" || fail "content not found beside the binary"
grep -q '"LEVEL1": 1' "$tmp/dump.json" || fail "the bot did not finish level 1"
cd "$root"

echo "== validators =="
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo release"
grep -q '<project_license>MIT</project_license>' "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name the MIT licence"
# No web address until a real one exists: the game has no homepage yet.
! grep -q 'https\?://' "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo names a web address"
grep -q '^License: MIT$' "$prefix/share/doc/fruitcascade/copyright" || fail "copyright names no MIT licence"
[ -s "$build/screenshots/map.png" ] && [ -s "$build/screenshots/level.png" ] || fail "screenshots not drawn"

echo "== the .deb =="
deb=$(ls "$build"/fruitcascade_"$version"_*.deb)
dpkg-deb --info "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 fonts-comfortaa; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *libcurl4* ]] || fail "Recommends lacks libcurl4 (the leaderboard client loads it)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the .deb names a homepage that does not exist"
dpkg-deb --contents "$deb" >"$tmp/contents"
for f in usr/bin/fruitcascade usr/bin/fruitcascade-server usr/share/fruitcascade/scenes/Map.json usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/512x512/apps/$id.png \
    usr/share/man/man6/fruitcascade.6.gz usr/share/doc/fruitcascade/copyright; do
  grep -q " \./$f$" "$tmp/contents" || fail "the .deb lacks $f"
done
echo "package: $(stat -c %s "$deb") bytes, installed: $(dpkg-deb -f "$deb" Installed-Size) KiB"
lintian --fail-on error "$deb"
echo "ci-install passed in $(($(date +%s) - start)) s"
