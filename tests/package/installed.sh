#!/usr/bin/env bash
# The game as a player gets it:  installed.sh BUILD_DIR
#   - `cmake --install` into a prefix: the programs, the data, the desktop entry, the icon and
#     the AppStream metadata in their places; the installed game plays a battle;
#   - a moved checkout (the binary in build/PRESET/ beside assets/) runs; without its data it
#     says where it looked and exits 1 rather than running with raw text keys;
#   - the .deb (CPack) depends on the game's runtime packages, and unpacked into a folder with
#     dpkg -x its game plays a battle; its metadata passes appstreamcli and desktop-file-validate.
set -uo pipefail
build=$(cd "${1:?usage: installed.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset TD_ASSETS_DIR
failed=0
fail() { echo "installed: $*" >&2; failed=1; }
app_id=com.example.turretdefence

# battle BINARY NAME: plays tests/package/battle.td with BINARY; the result went home with a wave.
battle() {
  local out="$scratch/$2.out"
  if ! "$1" --headless --scene Game --seed 3 --data-dir "$scratch/$2.data" --script "$here/battle.td" \
       >"$out" 2>"$scratch/$2.err"; then
    fail "$2: the battle script failed: $(tail -n 3 "$scratch/$2.err")"
    return
  fi
  grep -q '"gameState":0,' "$out" && grep -Eq '"bestWave":[1-9]' "$out" ||
    fail "$2: the battle did not end at home with a best wave: $(head -c 300 "$out")"
}

# files ROOT: the installed tree under ROOT (a prefix) holds what a desktop expects.
files() {
  local f
  for f in bin/turret-defence bin/localization-converter share/turret-defence/text/Localization.csv \
           share/turret-defence/config share/turret-defence/icons/turret-defence.png \
           share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
           share/icons/hicolor/256x256/apps/$app_id.png share/doc/turret-defence/LICENSE; do
    [ -e "$1/$f" ] || fail "$1: $f is missing"
  done
}

# 1. cmake --install
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" --component game >"$scratch/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 3 "$scratch/install.log")"
files "$prefix"
version=$(sed -n 's/^project(turret_defence VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
# Every program says the project's version.
for program in "$prefix/bin/turret-defence" "$prefix/bin/localization-converter" "$build/turret-defence-lab"; do
  [ -x "$program" ] || continue
  said=$("$program" --version)
  [ "$said" = "$(basename "$program") $version" ] || fail "$program --version says '$said', not version $version"
done
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata's release is not version $version"
battle "$prefix/bin/turret-defence" prefix

# 2. a moved checkout
moved="$scratch/moved"
mkdir -p "$moved/build/release"
cp -r "$source/assets" "$moved/assets"
cp "$build/turret-defence" "$moved/build/release/"
battle "$moved/build/release/turret-defence" moved
rm -rf "$moved/assets"
"$moved/build/release/turret-defence" --headless --frames 1 --data-dir "$scratch/nodata" >/dev/null 2>"$scratch/nodata.err"
code=$?
[ $code = 1 ] || fail "without its data the game exited $code, not 1"
grep -q "cannot find the game's data" "$scratch/nodata.err" && grep -q "$moved/assets" "$scratch/nodata.err" &&
  grep -q TD_ASSETS_DIR "$scratch/nodata.err" || fail "without its data the game did not say where it looked: $(cat "$scratch/nodata.err")"
TD_ASSETS_DIR="$source/assets" battle "$moved/build/release/turret-defence" by-variable

# 3. the .deb, unpacked
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$build" && cpack -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) ||
    fail "cpack -G DEB failed: $(tail -n 5 "$scratch/cpack.log")"
  deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n 1)
  if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in $(sed -e 's/#.*//' "$source/scripts/packages/game.txt" | awk '$2 == "runtime" { print $1 }') libsdl2-2.0-0 libsqlite3-0; do
      [[ ", $depends," == *", $p"[\ ,]* ]] || fail "the .deb does not depend on $p: $depends"
    done
    dpkg-deb -x "$deb" "$scratch/root"
    files "$scratch/root/usr"
    battle "$scratch/root/usr/bin/turret-defence" deb
    if command -v appstreamcli >/dev/null; then
      appstreamcli validate --no-net --explain "$scratch/root/usr/share/metainfo/$app_id.metainfo.xml" \
        >"$scratch/appstream.log" 2>&1 || fail "appstreamcli validate: $(cat "$scratch/appstream.log")"
    fi
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$scratch/root/usr/share/applications/$app_id.desktop" >"$scratch/desktop.log" 2>&1 ||
        fail "desktop-file-validate: $(cat "$scratch/desktop.log")"
    fi
  else
    fail "cpack wrote no .deb: $(tail -n 5 "$scratch/cpack.log")"
  fi
else
  echo "installed: dpkg-deb or dpkg-shlibdeps missing, the .deb is not checked"
fi

[ $failed = 0 ] && echo "installed: the prefix, a moved checkout and the .deb each played a battle"
exit $failed
