#!/usr/bin/env bash
# The headless examples a user is shown, run as shown:  examples.sh BINARY
# README.md's automation example and the hint ./play prints without a display must play a battle
# (the dump's game state 1, PLAYING) and their screenshot must show it, not the start screen.
set -uo pipefail
binary=${1:?usage: examples.sh BINARY}
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The examples keep their data where a player's would: here, in the scratch folder.
export XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state"
failed=0
fail() { echo "examples: $*" >&2; failed=1; }

# check NAME COMMAND: runs the example's command line (a printf piped into the game) with BINARY.
check() {
  local dir="$scratch/$1"
  mkdir -p "$dir"
  [ -n "$2" ] || { fail "$1: no example found"; return; }
  (cd "$dir" && bash -c "$2") >"$dir/out" 2>"$dir/err" || { fail "$1: exit code $?: $(tail -n 3 "$dir/err")"; return; }
  grep -q '"scene":"Game"' "$dir/out" && grep -q '"gameState":1,' "$dir/out" ||
    fail "$1: the dump shows no battle: $(head -c 200 "$dir/out")"
  local shot
  shot=$(grep -o 'screenshot [^\\]*' <<<"$2" | head -n 1 | cut -d' ' -f2)
  if [ -n "$shot" ]; then
    # The battle's upgrade board: the selected attack tab's orange and a buy button's green.
    perl "$source/tests/e2e/png-check.pl" "$dir/$shot" 720x1280 min-colours=500 \
      '60,1250=#e0722d~40' '600,960=#51b445~40' ||
      fail "$1: the screenshot $shot shows no battle"
  fi
}

readme=$(grep -m 1 "^printf .* | build/release/turret-defence " "$source/README.md")
check readme "${readme//build\/release\/turret-defence/$binary}"
hint=$(sed -n "s/^ *echo \"  \(printf .* | \.\/play --headless .*\)\" >&2$/\1/p" "$source/play" | head -n 1)
hint=${hint//\\\\/\\}
check play-hint "${hint//.\/play/$binary}"

[ $failed = 0 ] && echo "examples: the README's and ./play's headless examples play a battle"
exit $failed
