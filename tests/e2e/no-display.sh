#!/usr/bin/env bash
# The game in a window where there is no display:  no-display.sh BINARY
# Without --headless it says there is no display, points at the headless run and exits 1 (rather
# than running unseen on SDL's offscreen driver for ever); a screenshot still needs no screen.
set -uo pipefail
binary=${1:?usage: no-display.sh BINARY}
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "no-display: $*" >&2; failed=1; }
run() {  # run ARGS...: the game with no display at all, stopped after 30 s
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 30 "$binary" --data-dir "$scratch/data" "$@" >"$scratch/stdout" 2>"$scratch/stderr"
}

run
code=$?
[ "$code" = 124 ] && fail "still running after 30 s without a display"
[ "$code" = 1 ] || fail "exit code $code, expected 1"
grep -q "turret-defence: cannot open the window: no display (DISPLAY and WAYLAND_DISPLAY are unset)" "$scratch/stderr" ||
  fail "no word of the missing display on stderr: $(cat "$scratch/stderr")"
grep -q -- "--headless" "$scratch/stderr" || fail "the headless run is not suggested"

run --screenshot "$scratch/shot.png"
code=$?
[ "$code" = 0 ] || fail "--screenshot without a display: exit code $code: $(tail -n 3 "$scratch/stderr")"
perl "$(dirname "$0")/png-check.pl" "$scratch/shot.png" 720x1280 min-colours=50 || fail "--screenshot wrote no picture"

[ $failed = 0 ] && echo "no display: said so and exited 1; the screenshot was written"
exit $failed
