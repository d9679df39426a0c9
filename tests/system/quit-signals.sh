#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP save and quit the game cleanly in every mode: played headless until
# it quits, a script waiting on a pipe, a script in the middle of a long `frames`, and the window.
# After each signal: the mode's exit code (0 for a game played until closed, 128 + the signal for
# a run cut short), the message, the quit's own save (ClaimTimer is written by the quit hooks)
# and a clean close (the journal checkpointed into the file, so no -wal is left beside it).
#   quit-signals.sh BINARY
set -uo pipefail
set -m  # background jobs of a shell without job control would ignore SIGINT
binary=$1
scratch=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL ($case, SIG$signal): $*" >&2; [ -f "$data/game.log" ] && tail -n 5 "$data/game.log" >&2; exit 1; }

# Waits until FILE holds TEXT (at most 20 s).
await() {
  for _ in $(seq 1 400); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended before it was ready: $(tail -n 3 "$scratch/err")"
    sleep 0.05
  done
  fail "the game never got ready ($2 not in $1)"
}

printf 'frames 5000000\n' >"$scratch/long.td"
mkfifo "$scratch/pipe"
window_works=1
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$binary" --scene widgets --frames 2 --data-dir "$scratch/probe" \
  >/dev/null 2>&1 || window_works=0

for case in endless pipe frames window; do
  for signal in TERM INT HUP; do
    data="$scratch/$case-$signal"
    : >"$scratch/out"
    : >"$scratch/err"
    case $case in
      endless)
        "$binary" --headless --scene Game --data-dir "$data" >"$scratch/out" 2>"$scratch/err" &
        pid=$!; expected=0; await "$data/game.log" ChineseFontManager ;;
      pipe)
        "$binary" --headless --scene Game --data-dir "$data" --script - <"$scratch/pipe" >"$scratch/out" 2>"$scratch/err" &
        pid=$!
        exec 3>"$scratch/pipe"
        printf 'frames 2\ndump\n' >&3
        expected=$(( 128 + $(kill -l "$signal") )); await "$scratch/out" '"scene":"Game"' ;;
      frames)
        "$binary" --headless --scene Game --data-dir "$data" --script "$scratch/long.td" >"$scratch/out" 2>"$scratch/err" &
        pid=$!; expected=$(( 128 + $(kill -l "$signal") )); await "$data/game.log" ChineseFontManager ;;
      window)
        [ "$window_works" = 1 ] || { echo "skipped: the window (SDL's dummy video driver does not open here)"; continue; }
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$binary" --scene Game --data-dir "$data" >"$scratch/out" 2>"$scratch/err" &
        pid=$!; expected=0; await "$data/game.log" ChineseFontManager ;;
    esac
    kill "-$signal" "$pid"
    wait "$pid"
    status=$?
    pid=
    [ "$case" = pipe ] && exec 3>&-
    [ "$status" -eq "$expected" ] || fail "exit code $status, expected $expected: $(tail -n 3 "$scratch/err")"
    grep -qF "stopped by SIG$signal; the progress is saved" "$scratch/err" || fail "no word of the signal: $(tail -n 3 "$scratch/err")"
    [ ! -s "$data/settings.sqlite3-wal" ] || fail "the journal was left behind: not a clean close"
    prefs=$(printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$data" --script - 2>/dev/null)
    case $prefs in
      *'"ClaimTimer":{"type":"float"'*'"FirstData":{"type":"int","value":1}'*) ;;
      *) fail "the quit's save is not in the store: $prefs" ;;
    esac
  done
done
echo "ok"
