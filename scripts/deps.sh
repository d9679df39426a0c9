#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any are missing.
# Sourced by ./play and ./test; safe to run on its own.
set -euo pipefail

TD_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libspdlog-dev libconcurrentqueue-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev
)
# Only `./test fuzz` needs these: clang and its libFuzzer and sanitizer runtimes.
TD_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# The packages of the lists named (TD_PACKAGES when none is) that are not installed.
td_missing_packages() {
  local p list
  local -a wanted=()
  for list in "${@:-TD_PACKAGES}"; do
    local -n names=$list
    wanted+=("${names[@]}")
    unset -n names
  done
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

# td_install_deps [LIST...]: installs what is missing of the lists named (TD_PACKAGES when none is).
td_install_deps() {
  local missing
  mapfile -t missing < <(td_missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
      sudo=(sudo)
    else
      echo "These Debian packages are missing and I cannot install them without root or sudo:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  td_install_deps
fi
