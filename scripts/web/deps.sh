#!/usr/bin/env bash
# The browser build's install step: the Debian packages of scripts/packages/web.txt, and the
# libraries the game links (SDL2, SDL2_ttf, SDL2_mixer, FreeType, SQLite, fmt, spdlog,
# nlohmann/json) built to WebAssembly from Debian's own source packages: static, at -O2, each with
# only the parts the game uses. The sources are fetched once, in one apt-get call; the libraries
# build side by side under one make whose job slots (TD_JOBS, default every core) their own
# compiles share. Sources and builds are cached under build/web-deps; a library is built again
# only when its recipe below changed.
#
#   scripts/web/deps.sh                  installs the packages and builds what is not built yet
#   scripts/web/deps.sh --library NAME   builds one library (what td_web_build_libraries runs)
#   source scripts/web/deps.sh           defines td_web_install_deps, td_web_build_libraries
#                                        and td_web_node_modules
set -euo pipefail

TD_WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../deps.sh
source "$TD_WEB_ROOT/scripts/deps.sh"

TD_WEB_DEPS="${TD_WEB_DEPS:-$TD_WEB_ROOT/build/web-deps}"
TD_WEB_PREFIX="$TD_WEB_DEPS/prefix"
# The compiler needs Debian's acorn to run its JavaScript optimiser.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The libraries in the order their builds start (the longest first), and the Debian source
# package of each; concurrentqueue is header-only and comes from its installed package.
TD_WEB_LIBRARIES=(sdl2 freetype sqlite fmt spdlog json concurrentqueue sdl2_ttf sdl2_mixer)
declare -A TD_WEB_SOURCE=(
  [sdl2]=libsdl2 [freetype]=freetype [sdl2_ttf]=libsdl2-ttf [sdl2_mixer]=libsdl2-mixer
  [sqlite]=sqlite3 [fmt]=fmtlib [spdlog]=spdlog [json]=nlohmann-json3
)
# What a library's build finds of the others in the prefix.
TD_WEB_NEEDS='
sdl2_ttf: sdl2 freetype
sdl2_mixer: sdl2
spdlog: fmt
'

td_web_log() { echo "web-deps: $*" >&2; }

td_web_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    sudo "$@"
  else
    td_web_log "this needs root, and sudo is not available: as root, run  $*"
    return 1
  fi
}

td_web_have_sources() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; }

# apt-get source needs deb-src entries: when apt knows no source packages, the entries of the
# mirror the machine already uses are copied as deb-src beside them, once. apt's index is read
# again by the next apt-get update (td_web_install_deps).
TD_WEB_SOURCE_LIST=/etc/apt/sources.list.d/turret-defence-sources
td_web_write_source_lists() {
  td_web_have_sources && return 0
  [ -f "$TD_WEB_SOURCE_LIST.sources" ] || [ -f "$TD_WEB_SOURCE_LIST.list" ] && return 0
  local main=/etc/apt/sources.list.d/debian.sources
  if [ -f "$main" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$main" | td_web_sudo tee "$TD_WEB_SOURCE_LIST.sources" >/dev/null
  elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | td_web_sudo tee "$TD_WEB_SOURCE_LIST.list" >/dev/null
  else
    td_web_log "apt-get source needs a deb-src entry, and there is no Debian entry to copy one from" \
      "(neither $main nor a 'deb' line in /etc/apt/sources.list): add one for your mirror"
    return 1
  fi
}

td_web_install_deps() {
  td_web_write_source_lists
  td_install_deps web
  # The machine's Node.js (with npm) runs the compiler and the browser tests; Debian's npm
  # package would replace a newer one that is already there.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    td_web_sudo apt-get install -y -qq --no-install-recommends nodejs npm
  fi
  td_web_have_sources && return 0
  local log="$TD_WEB_ROOT/build/apt-get.log"
  mkdir -p "${log%/*}"
  td_web_log "apt-get update reads the source lists (its output: ${log#"$TD_WEB_ROOT"/})"
  if ! td_web_sudo apt-get update -q >"$log" 2>&1; then
    grep -E '^(E|Err):' "$log" >&2 || tail -n 20 "$log" >&2
    td_web_log "apt-get update failed: is the network up and the mirror reachable? (the whole output: $log)"
    return 1
  fi
  if ! td_web_have_sources; then
    td_web_log "apt knows no source package libsdl2 even after apt-get update: the deb-src entries" \
      "($(ls "$TD_WEB_SOURCE_LIST".* 2>/dev/null || echo /etc/apt/sources.list)) give none for this release"
    return 1
  fi
}

# The source packages not unpacked yet, fetched in one apt-get call (apt checks them against the
# mirror's signed index) and unpacked, with Debian's patches, into build/web-deps/src/PACKAGE.
td_web_fetch_sources() {
  local pkg want=()
  for pkg in "${TD_WEB_SOURCE[@]}"; do
    [ -f "$TD_WEB_DEPS/src/$pkg/.unpacked" ] || want+=("$pkg")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  local download="$TD_WEB_DEPS/src/.download" log="$TD_WEB_DEPS/src/apt-get-source.log"
  rm -rf "$download"
  mkdir -p "$download"
  td_web_log "fetching the source packages ${want[*]} (once; kept in ${TD_WEB_DEPS#"$TD_WEB_ROOT"/}/src)"
  if ! (cd "$download" && apt-get source --download-only "${want[@]}") >"$log" 2>&1; then
    grep '^E:' "$log" >&2 || tail -n 20 "$log" >&2
    if grep -q '^E: Failed to fetch' "$log"; then
      td_web_log "apt-get source could not reach the mirror: is the network up? (the whole output: $log)"
    else
      td_web_log "apt-get source found no source package of ${want[*]}: it needs deb-src entries for" \
        "the mirror, which td_web_install_deps writes (the whole output: $log)"
    fi
    return 1
  fi
  local dsc
  for pkg in "${want[@]}"; do
    dsc=$(find "$download" -maxdepth 1 -name "${pkg}_*.dsc" | head -n 1)
    rm -rf "$TD_WEB_DEPS/src/$pkg"
    if [ -z "$dsc" ] || ! dpkg-source --no-check -x "$dsc" "$TD_WEB_DEPS/src/$pkg" >>"$log" 2>&1; then
      td_web_log "cannot unpack the source package $pkg (${dsc:-no .dsc was fetched}; the output: $log)"
      return 1
    fi
    touch "$TD_WEB_DEPS/src/$pkg/.unpacked"
  done
  rm -rf "$download"
}

# Every object linked into a threaded page is built for shared memory (-pthread); the C++ ones
# with exceptions, as the game uses them. The optimisation goes into the build type's flags,
# which the configure checks leave out: an optimised link runs Emscripten's optimisers, which
# would make each of SDL's hundreds of link checks twice as slow and decide nothing.
TD_WEB_CFLAGS="-pthread"
TD_WEB_CXXFLAGS="-pthread -fexceptions"
TD_WEB_OPTIMISE="-O2 -DNDEBUG"

# make inside a library's build: the job slots of td_web_build_libraries' make when it runs
# under it, else TD_JOBS of its own.
td_web_make() {
  if [[ "${MAKEFLAGS:-}" == *jobserver* ]]; then
    make "$@"
  else
    make -j"${TD_JOBS:-$(nproc)}" "$@"
  fi
}

td_web_cmake() {  # td_web_cmake SOURCE_DIR BUILD_DIR ARGS...
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$TD_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$TD_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$TD_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="$TD_WEB_CFLAGS" -DCMAKE_CXX_FLAGS="$TD_WEB_CXXFLAGS" \
    -DCMAKE_C_FLAGS_RELEASE="$TD_WEB_OPTIMISE" -DCMAKE_CXX_FLAGS_RELEASE="$TD_WEB_OPTIMISE" "$@" \
    >"$build.log" 2>&1 &&
    td_web_make -C "$build" >>"$build.log" 2>&1 &&
    td_web_make -C "$build" install >>"$build.log" 2>&1
}

# SDL's configure asks after the C library one header and function at a time (a compile and a
# link each, over a second apiece under Emscripten), because some systems lack parts of it.
# Emscripten's C library (musl) has all of ISO C, so those answers are given; SDL still checks
# the POSIX and vendor functions, which are the ones that vary.
TD_WEB_ISO_C_HEADERS=(ctype.h float.h inttypes.h limits.h math.h signal.h stdarg.h stddef.h stdint.h stdio.h
  stdlib.h string.h wchar.h)
TD_WEB_ISO_C_FUNCTIONS=(strtod malloc calloc realloc free getenv bsearch qsort abs memset memcpy memmove memcmp
  strlen strchr strrchr strstr strtol strtoul strtoll strtoull atoi atof strcmp strncmp sscanf vsscanf
  vsnprintf _Exit setjmp atan atan2 atanf atan2f ceil ceilf copysign copysignf cos cosf exp expf fabs fabsf
  floor floorf fmod fmodf log logf log10 log10f lround lroundf pow powf round roundf scalbn scalbnf sin sinf
  sqrt sqrtf tan tanf acos acosf asin asinf trunc truncf)
td_web_iso_c_answers() {
  local name
  for name in "${TD_WEB_ISO_C_HEADERS[@]}" "${TD_WEB_ISO_C_FUNCTIONS[@]}"; do
    name=${name^^}
    printf -- '-DHAVE_%s:INTERNAL=1\n' "${name//./_}"
  done
  printf -- '-D%s:INTERNAL=1\n' STDC_HEADERS HAVE_LIBM
}

td_web_build_sdl2() {
  # The page's window, renderer (software and GLES2), events, audio, threads and timers; no
  # joysticks, haptics, sensors, power, locale, URLs or folders, no dummy or disk drivers.
  local answers
  mapfile -t answers < <(td_web_iso_c_answers)
  td_web_cmake "$TD_WEB_DEPS/src/libsdl2" "$1" "${answers[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_OPENGL=OFF
}

td_web_build_freetype() {
  td_web_cmake "$TD_WEB_DEPS/src/freetype" "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

td_web_build_sdl2_ttf() {
  td_web_cmake "$TD_WEB_DEPS/src/libsdl2-ttf" "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
}

td_web_build_sdl2_mixer() {
  # The game synthesises its sounds and plays them as WAVE: no other decoder is needed.
  td_web_cmake "$TD_WEB_DEPS/src/libsdl2-mixer" "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

td_web_build_sqlite() {
  # The source tree writes its single-file form with tclsh (configured for this machine, which
  # only runs its generators); that one file is compiled to WebAssembly.
  local src="$TD_WEB_DEPS/src/sqlite3"
  (cd "$1" && "$src/configure" --disable-tcl && td_web_make sqlite3.c) >"$1.log" 2>&1 || return 1
  mkdir -p "$TD_WEB_PREFIX/include" "$TD_WEB_PREFIX/lib"
  # One connection per process holds the store, so the journal's index lives in its memory
  # (no shared-memory file, which the browser's file system cannot map).
  # shellcheck disable=SC2086  # the flags are words
  emcc $TD_WEB_CFLAGS $TD_WEB_OPTIMISE -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c "$1/sqlite3.c" -o "$1/sqlite3.o" >>"$1.log" 2>&1 &&
    emar rcs "$TD_WEB_PREFIX/lib/libsqlite3.a" "$1/sqlite3.o" &&
    cp "$1/sqlite3.h" "$1/sqlite3ext.h" "$TD_WEB_PREFIX/include/"
}

td_web_build_fmt() {
  td_web_cmake "$TD_WEB_DEPS/src/fmtlib" "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

td_web_build_spdlog() {
  td_web_cmake "$TD_WEB_DEPS/src/spdlog" "$1" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF \
    -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_INSTALL=ON
}

td_web_build_json() {
  td_web_cmake "$TD_WEB_DEPS/src/nlohmann-json3" "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

td_web_build_concurrentqueue() {
  # A header-only library: the headers of the installed Debian package are the same for wasm.
  mkdir -p "$TD_WEB_PREFIX/include"
  cp -r /usr/include/concurrentqueue "$TD_WEB_PREFIX/include/"
}

# What decides a library's build: its recipe, the common switches and flags. Its stamp holds
# a digest of these, so a changed recipe builds it again.
td_web_recipe() {
  { declare -f "td_web_build_$1" td_web_cmake
    [ "$1" = sdl2 ] && declare -p TD_WEB_ISO_C_HEADERS TD_WEB_ISO_C_FUNCTIONS
    echo "$TD_WEB_CFLAGS|$TD_WEB_CXXFLAGS|$TD_WEB_OPTIMISE"; } |
    sha1sum | cut -d' ' -f1
}

# td_web_library NAME: builds one library into the prefix unless its stamp says it is built.
td_web_library() {
  local name=$1 stamp="$TD_WEB_PREFIX/.built-$1" recipe start=$SECONDS
  recipe=$(td_web_recipe "$name")
  [ "$(cat "$stamp" 2>/dev/null)" = "$recipe" ] && return 0
  local build="$TD_WEB_DEPS/build/$name"
  rm -rf "$build" "$stamp"
  mkdir -p "$build" "$TD_WEB_PREFIX"
  td_web_log "building $name for WebAssembly (its output: ${build#"$TD_WEB_ROOT"/}.log)"
  if ! "td_web_build_$name" "$build"; then
    [ -f "$build.log" ] && tail -n 30 "$build.log" >&2
    td_web_log "building $name failed (the whole output: $build.log)"
    return 1
  fi
  echo "$recipe" >"$stamp"
  td_web_log "built $name in $((SECONDS - start)) s"
}

td_web_build_libraries() {
  local lib missing=()
  for lib in "${TD_WEB_LIBRARIES[@]}"; do
    [ "$(cat "$TD_WEB_PREFIX/.built-$lib" 2>/dev/null)" = "$(td_web_recipe "$lib")" ] || missing+=("$lib")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  td_web_fetch_sources
  mkdir -p "$TD_WEB_PREFIX"
  # One make runs the libraries' builds in the order of the list as their needs allow; every
  # build's own make takes its jobs from the same slots ('+' hands them down).
  local script="$TD_WEB_ROOT/scripts/web/deps.sh"
  {
    echo "all: ${missing[*]}"
    echo ".PHONY: all ${TD_WEB_LIBRARIES[*]}"
    echo "$TD_WEB_NEEDS"
    printf '%s:\n\t+@"%s" --library $@\n' "${TD_WEB_LIBRARIES[*]}" "$script"
  } | make --no-print-directory -f - -j"${TD_JOBS:-$(nproc)}" all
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
  case "${1:-}" in
    --library) td_web_library "${2:?--library needs a name}" ;;
    "")
      td_web_install_deps
      td_web_build_libraries
      td_web_node_modules
      ;;
    *) echo "usage: scripts/web/deps.sh [--library NAME]" >&2; exit 2 ;;
  esac
fi
