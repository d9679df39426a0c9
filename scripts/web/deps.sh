#!/usr/bin/env bash
# The browser build's install step: Debian's Emscripten and Chromium, and the libraries the game
# links (SDL2, SDL2_ttf, SDL2_mixer, FreeType, SQLite, fmt, spdlog, nlohmann/json) built to
# WebAssembly from Debian's own source packages. Sources and builds are cached under
# build/web-deps, so a second run only checks the stamps.
#
#   scripts/web/deps.sh            installs the packages and builds what is not built yet
#   source scripts/web/deps.sh     defines td_web_install_deps and td_web_build_libraries
set -euo pipefail

TD_WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../deps.sh
source "$TD_WEB_ROOT/scripts/deps.sh"

TD_WEB_PACKAGES=(
  emscripten node-acorn   # the packaged compiler; its JavaScript optimiser needs acorn
  dpkg-dev tcl            # apt-get source unpacks; tclsh writes SQLite's single-file build
  fonttools fonts-noto-cjk  # the page's font subset
  chromium                # the browser the tests drive
  libconcurrentqueue-dev
)
TD_WEB_DEPS="${TD_WEB_DEPS:-$TD_WEB_ROOT/build/web-deps}"
TD_WEB_PREFIX="$TD_WEB_DEPS/prefix"
# The compiler needs Debian's acorn to run its JavaScript optimiser.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

td_web_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs the source lists of the mirror the machine already uses.
td_web_source_lists() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return 0; fi
  local main=/etc/apt/sources.list.d/debian.sources
  local list=/etc/apt/sources.list.d/turret-defence-sources.sources
  if [ -f "$main" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$main" | td_web_sudo tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | td_web_sudo tee "${list%.sources}.list" >/dev/null
  else
    echo "No Debian source list to copy (neither $main nor /etc/apt/sources.list)" >&2
    return 1
  fi
  td_web_sudo apt-get update -qq
}

td_web_install_deps() {
  td_install_deps TD_WEB_PACKAGES
  # The machine's Node.js (with npm) runs the compiler and the browser tests; Debian's npm
  # package would replace a newer one that is already there.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    local sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
  fi
  td_web_source_lists
}

# td_web_unpack PACKAGE: the unpacked source tree of a Debian source package, fetched once.
td_web_unpack() {
  local pkg=$1 dir="$TD_WEB_DEPS/src/$1"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 ||
       { echo "apt-get source $pkg failed" >&2; exit 1; })
    local dsc
    dsc=$(ls "$dir.tmp"/*.dsc | head -1)
    dpkg-source --no-check -x "$dsc" "$dir.tmp/tree" >/dev/null
    mv "$dir.tmp/tree" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  printf '%s\n' "$dir"
}

# Every object linked into a threaded page is built for shared memory (-pthread); the C++ ones
# with exceptions, as the game uses them.
TD_WEB_CFLAGS="-O2 -pthread"
TD_WEB_CXXFLAGS="-O2 -pthread -fexceptions"

td_web_cmake() {  # td_web_cmake SOURCE_DIR BUILD_DIR ARGS...
  local src=$1 build=$2; shift 2
  emcmake cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$TD_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$TD_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$TD_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$TD_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$TD_WEB_CXXFLAGS" "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; return 1; }
  cmake --build "$build" -j"${TD_JOBS:-$(nproc)}" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; return 1; }
}

# td_web_library NAME: builds one library into the prefix unless its stamp is there.
td_web_library() {
  local name=$1 stamp="$TD_WEB_PREFIX/.built-$1"
  [ -f "$stamp" ] && return 0
  echo "Building $name for WebAssembly (once; cached in ${TD_WEB_DEPS#"$TD_WEB_ROOT"/})" >&2
  local build="$TD_WEB_DEPS/build/$name"
  rm -rf "$build"
  mkdir -p "$build" "$TD_WEB_PREFIX"
  "td_web_build_$name" "$build"
  touch "$stamp"
}

td_web_build_sdl2() {
  local src; src=$(td_web_unpack libsdl2)
  td_web_cmake "$src" "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=ON -DSDL_PTHREADS=ON
}

td_web_build_freetype() {
  local src; src=$(td_web_unpack freetype)
  td_web_cmake "$src" "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

td_web_build_sdl2_ttf() {
  local src; src=$(td_web_unpack libsdl2-ttf)
  td_web_cmake "$src" "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_INSTALL=ON
}

td_web_build_sdl2_mixer() {
  # The game synthesises its sounds: no decoder is needed.
  local src; src=$(td_web_unpack libsdl2-mixer)
  td_web_cmake "$src" "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_INSTALL=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_WAVE=ON
}

td_web_build_sqlite() {
  # The source tree writes its single-file form with tclsh; that file is compiled here.
  local src; src=$(td_web_unpack sqlite3)
  (cd "$1" && "$src/configure" --disable-tcl >/dev/null && make -j"${TD_JOBS:-$(nproc)}" sqlite3.c >/dev/null) ||
    { echo "cannot write SQLite's single-file source" >&2; return 1; }
  mkdir -p "$TD_WEB_PREFIX/include" "$TD_WEB_PREFIX/lib"
  # One connection per process holds the store, so the journal's index lives in its memory
  # (no shared-memory file, which the browser's file system cannot map).
  emcc $TD_WEB_CFLAGS -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0 -c "$1/sqlite3.c" -o "$1/sqlite3.o"
  emar rcs "$TD_WEB_PREFIX/lib/libsqlite3.a" "$1/sqlite3.o"
  cp "$1/sqlite3.h" "$1/sqlite3ext.h" "$TD_WEB_PREFIX/include/"
}

td_web_build_fmt() {
  local src; src=$(td_web_unpack fmtlib)
  td_web_cmake "$src" "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

td_web_build_spdlog() {
  local src; src=$(td_web_unpack spdlog)
  td_web_cmake "$src" "$1" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_INSTALL=ON
}

td_web_build_json() {
  local src; src=$(td_web_unpack nlohmann-json3)
  td_web_cmake "$src" "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

td_web_build_concurrentqueue() {
  # A header-only library: the headers of the installed Debian package are the same for wasm.
  mkdir -p "$TD_WEB_PREFIX/include"
  cp -r /usr/include/concurrentqueue "$TD_WEB_PREFIX/include/"
}

td_web_build_libraries() {
  local lib
  for lib in sdl2 freetype sdl2_ttf sdl2_mixer sqlite fmt spdlog json concurrentqueue; do
    td_web_library "$lib"
  done
}

# The browser tests' Node.js packages (tests/web/package.json: Playwright's library, which drives
# the installed Chromium and downloads no browser), installed as the lock file says.
td_web_node_modules() {
  local dir="$TD_WEB_DEPS/node"
  if [ -f "$dir/package-lock.json" ] && cmp -s "$dir/package-lock.json" "$TD_WEB_ROOT/tests/web/package-lock.json" &&
     [ -d "$dir/node_modules" ]; then
    return 0
  fi
  mkdir -p "$dir"
  cp "$TD_WEB_ROOT/tests/web/package.json" "$TD_WEB_ROOT/tests/web/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  td_web_install_deps
  td_web_build_libraries
  td_web_node_modules
fi
