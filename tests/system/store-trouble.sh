#!/usr/bin/env bash
# The game when its saved settings are not simply there: held by another program at the start,
# impossible to save, the data folder deleted while the game runs, instance.lock removed by hand.
#   store-trouble.sh BINARY   (hold-settings is $TD_HOLD_SETTINGS, else in the binary's tests/)
set -uo pipefail
binary=$1
hold=${TD_HOLD_SETTINGS:-$(dirname "$binary")/tests/hold-settings}
scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL ($case): $*" >&2; exit 1; }
prefs() { printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$1" --script - 2>/dev/null; }
# Waits until `test` succeeds (at most 10 s).
await() {
  for _ in $(seq 1 200); do
    eval "$1" && return 0
    sleep 0.05
  done
  fail "waited in vain for: $1"
}

case="held by another program at the start"
[ -x "$hold" ] || fail "no hold-settings at $hold"
data="$scratch/held"
printf 'pref-set FirstData int 1\npref-set Tut1 int 1\npref-set Gold int 5000\n' |
  "$binary" --headless --scene widgets --data-dir "$data" --script - >/dev/null 2>&1 || fail "could not prepare"
"$hold" "$data/settings.sqlite3" 1.5 >"$scratch/hold.out" &
pids+=($!)
await '[ -s "$scratch/hold.out" ]'
out=$(printf 'frames 2\ndump\n' | "$binary" --headless --scene Game --data-dir "$data" --script - 2>"$scratch/err")
status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $(grep -v '^\[info' "$scratch/err")"
grep -qF "is held by another program; waiting up to 3 s" "$scratch/err" || fail "no word of the wait: $(cat "$scratch/err")"
case $out in *'"currentGold":5000'*) ;; *) fail "the game did not show the stored gold: $out" ;; esac
case $(prefs "$data") in *'"Gold":{"type":"int","value":5000}'*) ;; *) fail "the stored gold changed" ;; esac

case="held by another program for longer than the start waits"
rm -f "$scratch/hold.out"
"$hold" "$data/settings.sqlite3" 6 >"$scratch/hold.out" &
holder=$!
pids+=($holder)
await '[ -s "$scratch/hold.out" ]'
coproc GAME { exec "$binary" --headless --scene Game --data-dir "$data" --script - 2>"$scratch/err"; }
pids+=($GAME_PID)
to=${GAME[1]}
from=${GAME[0]}
printf 'frames 2\ndump\n' >&"$to"
read -r -t 20 line <&"$from" || fail "no dump: $(cat "$scratch/err")"
case $line in *'"scene":"SettingsBusy"'*) ;; *) fail "the game did not say that the settings are held: $line" ;; esac
# It goes on by itself once the other program lets go, with what was saved.
wait "$holder"
for _ in $(seq 1 100); do
  printf 'frames 2\ndump\n' >&"$to"
  read -r -t 20 line <&"$from" || fail "no dump: $(cat "$scratch/err")"
  case $line in *'"scene":"Game"'*) break ;; esac
  sleep 0.05
done
case $line in *'"scene":"Game"'*'"currentGold":5000'*) ;; *) fail "the game did not go on with the stored gold: $line" ;; esac
printf 'key Q\nquit\n' >&"$to"  # gems from nothing: --dev is off, so Q gives none; the quit saves
wait "$GAME_PID"
status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $(grep -v '^\[info' "$scratch/err")"
case $(prefs "$data") in
  *'"ClaimTimer":{"type":"float"'*'"Gold":{"type":"int","value":5000}'*) ;;
  *) fail "the run that waited did not save: $(prefs "$data")" ;;
esac

case="a store that cannot save"
data="$scratch/unsavable"
mkdir -p "$data/settings.sqlite3"  # a folder where the file should be
"$binary" --headless --scene widgets --data-dir "$data" --frames 2 >/dev/null 2>"$scratch/err" ||
  fail "a run that changes nothing failed: $(cat "$scratch/err")"
"$binary" --headless --scene Game --data-dir "$data" --frames 2 >/dev/null 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "exit code $status, expected 1"
grep -qE "this run's progress was not saved to $data/settings.sqlite3: .*FirstData, Gem, Gold, .*RemainRetrive" "$scratch/err" ||
  fail "the message does not say what was not saved: $(grep -v '^\[' "$scratch/err")"

case="the data folder deleted while the game runs"
data="$scratch/deleted"
"$binary" --headless --scene Game --data-dir "$data" >/dev/null 2>"$scratch/err" &
game=$!
pids+=($game)
await '[ -s "$data/instance.lock" ] && grep -qF ChineseFontManager "$data/game.log" 2>/dev/null'
rm -rf "$data"
await '[ -e "$data/settings.sqlite3" ] && [ -e "$data/instance.lock" ]'
await 'grep -qF "is gone" "$data/game.log" 2>/dev/null'
kill -TERM "$game"
wait "$game"
status=$?
[ "$status" -eq 0 ] || fail "exit code $status after the folder came back"
case $(prefs "$data") in
  *'"ClaimTimer":{"type":"float"'*'"FirstData":{"type":"int","value":1}'*'"Gold":{"type":"int","value":200}'*) ;;
  *) fail "the remade store lacks the run's values: $(prefs "$data")" ;;
esac

case="instance.lock removed by hand"
data="$scratch/unlocked"
"$binary" --headless --scene widgets --data-dir "$data" >/dev/null 2>&1 &
first=$!
pids+=($first)
await '[ -s "$data/instance.lock" ]'
rm "$data/instance.lock"
"$binary" --headless --scene widgets --data-dir "$data" --frames 1 >/dev/null 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "a second copy ran (exit code $status)"
grep -qF "is using the data folder $data" "$scratch/err" || fail "the second copy's message: $(cat "$scratch/err")"
# The first copy puts its name back within a second or so.
await 'grep -qx "$first" "$data/instance.lock" 2>/dev/null'
"$binary" --headless --scene widgets --data-dir "$data" --frames 1 >/dev/null 2>"$scratch/err"
grep -qF "(process $first)" "$scratch/err" || fail "the third copy is not told who holds the folder: $(cat "$scratch/err")"
kill -TERM "$first"
wait "$first"
echo "ok"
