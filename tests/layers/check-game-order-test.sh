#!/usr/bin/env bash
# The order check itself, on a small game tree: what passes, what fails and what it names.
set -uo pipefail
check="$(dirname "$0")/check-game-order.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/game/records" "$tmp/src/game/ui/widgets" "$tmp/src/game/platform/ads"
echo '#include "game/records/R.h"' >"$tmp/src/game/ui/widgets/W.cpp"
echo '#include "game/platform/ads/A.h"' >"$tmp/src/game/ui/V.cpp"
echo '  #  include "game/ui/V.h"' >"$tmp/src/game/records/R.cpp"
list="$tmp/list.txt"
failed=0
expect() {  # expect STATUS TEXT-IN-OUTPUT DESCRIPTION
  local out status
  out=$("$check" "$tmp/src" "$list" 2>&1)
  status=$?
  if [ "$status" -ne "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL: $3 (exit $status)"; echo "$out"; failed=1
  fi
}
echo '# a comment
game/records/R.cpp game/ui/V.h' >"$list"
expect 0 "ui                   -> platform/ads           1" "a listed backward include passes and the graph counts the lines"
expect 0 "records              -> ui                     1  BACK" "the graph marks the backward arrow"
: >"$list"
expect 1 "game/records/R.cpp:1 includes game/ui/V.h" "an unlisted backward include fails with its file and line"
echo 'game/records/R.cpp game/ui/V.h
game/core/Gone.cpp game/ui/V.h' >"$list"
expect 1 "listed but gone, delete the line from $list: game/core/Gone.cpp game/ui/V.h" "a stale line fails"
echo 'game/records/R.cpp game/ui/V.h' >"$list"
mkdir -p "$tmp/src/game/extra" && echo '#include "game/records/R.h"' >"$tmp/src/game/extra/E.cpp"
expect 1 "game/extra has no place in the order" "a folder outside the order fails"
rm -r "$tmp/src/game/extra"
echo '#include "game/platform/ads/A.h"' >"$tmp/src/game/platform/ads/B.cpp"
echo '#include "game/ui/V.h"' >"$tmp/src/game/platform/ads/C.cpp"
expect 1 "game/platform/ads/C.cpp:1 includes game/ui/V.h: ui does not sit below platform/ads" "a platform part is ranked by its folder"
[ $failed = 0 ] && echo "the order check passes, fails and names as it should"
exit $failed
