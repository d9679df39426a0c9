#!/usr/bin/env bash
# Two copies of the game on one data folder: the second leaves at once with exit code 1 and a
# message naming the folder, and the folder's saved settings are exactly as they were.
#   second-copy.sh BINARY
set -uo pipefail
binary=$1
scratch=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
data="$scratch/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'pref-set Gold int 3010200\n' | "$binary" --headless --scene widgets --data-dir "$data" --script - \
  || fail "could not prepare the data folder"

# The first copy runs until it is told to stop.
"$binary" --headless --scene widgets --data-dir "$data" >"$scratch/first.out" 2>&1 &
first=$!
# It has the lock before it opens the log and the store; wait until it has opened both.
for _ in $(seq 1 200); do
  [ -s "$data/instance.lock" ] && [ -e "$data/settings.sqlite3-wal" ] && break
  sleep 0.05
done
[ -s "$data/instance.lock" ] || fail "the first copy never took the lock"
sleep 0.2
before=$(cd "$data" && ls -l --time-style=+%s.%N settings.sqlite3* game.log 2>/dev/null; cksum settings.sqlite3*)

printf 'pref-set Gold int 10200\n' | "$binary" --headless --scene widgets --data-dir "$data" --script - \
  >"$scratch/second.out" 2>"$scratch/second.err"
status=$?
[ "$status" -eq 1 ] || fail "the second copy exited with $status, expected 1"
grep -qF "is using the data folder $data" "$scratch/second.err" ||
  fail "the second copy's message does not name the folder: $(cat "$scratch/second.err")"
grep -qF "(process $first)" "$scratch/second.err" || fail "the message does not name the first copy's process"
after=$(cd "$data" && ls -l --time-style=+%s.%N settings.sqlite3* game.log 2>/dev/null; cksum settings.sqlite3*)
[ "$before" = "$after" ] || fail "the second copy touched the data folder"

kill "$first"
wait "$first"
first=
# Once the first copy is gone the folder is free again, and its value was never overwritten.
out=$(printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$data" --script -) || fail "a later copy cannot start"
case "$out" in
  *'"Gold":{"type":"int","value":3010200}'*) ;;
  *) fail "the saved gold changed: $out" ;;
esac
echo "ok"
