#!/usr/bin/env bash
# The Debian packages the project builds with, in lists of scripts/packages/: game (building and
# running the game), test (GoogleTest and Google Benchmark), lab (the balance lab), fuzz (clang's
# libFuzzer), ci (what CI adds). Sourced by ./play and ./test; on its own it installs what is
# missing of the lists named:  scripts/deps.sh [LIST...]  (default: game test lab).
set -euo pipefail

TD_PACKAGE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages"

# The packages of the lists named, one a line: the first word of each line of
# scripts/packages/LIST.txt that is not a comment.
td_packages() {
  local list
  for list in "$@"; do
    # A list may also be a bash array of that name (the web build's, kept beside its scripts).
    if [[ "$(declare -p "$list" 2>/dev/null)" == "declare -a"* ]]; then
      local -n names=$list
      printf '%s\n' "${names[@]}"
      unset -n names
      continue
    fi
    [ -r "$TD_PACKAGE_DIR/$list.txt" ] || { echo "deps.sh: no package list '$list' in $TD_PACKAGE_DIR" >&2; return 2; }
    sed -e 's/#.*//' "$TD_PACKAGE_DIR/$list.txt" | awk 'NF { print $1 }'
  done | awk '!seen[$0]++'
}

# The packages of the lists named that are not installed.
td_missing_packages() {
  local p names
  names=$(td_packages "$@") || return
  for p in $names; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$p"
    fi
  done
}

# td_install_deps LIST...: installs what is missing of the lists named with apt-get, as root or
# through sudo. apt-get's and dpkg's output goes to build/apt-get.log and is shown only when the
# install fails. Returns 1 when something is missing and cannot be installed.
td_install_deps() {
  local missing
  missing=$(td_missing_packages "$@") || return
  missing=$(echo $missing)
  [ -z "$missing" ] && return 0
  echo "Missing Debian packages ($*): $missing" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
      sudo=(sudo)
    else
      echo "They cannot be installed from here: this is not root and sudo is not available." >&2
      echo "Install them as root, then run this again:" >&2
      echo "  apt-get install --no-install-recommends $missing" >&2
      return 1
    fi
  fi
  local log
  log="$(cd "$TD_PACKAGE_DIR/../.." && pwd)/build/apt-get.log"
  mkdir -p "$(dirname "$log")"
  echo "apt-get installs them now (its output: $log)" >&2
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086  # the package names are words
  if ! { "${sudo[@]}" apt-get update -q && "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing; } \
    >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "apt-get could not install them (the whole output is in $log)." >&2
    return 1
  fi
}

# td_offer_deps LIST...: like td_install_deps for packages the build can do without: when they
# cannot be installed it says so, and the build switches off what needs them.
td_offer_deps() {
  td_install_deps "$@" || echo "Going on without them: the build switches off what needs them." >&2
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  [ $# -eq 0 ] && set -- game test lab
  td_install_deps "$@"
fi
