#!/usr/bin/env bash
# Kills the game with SIGKILL, over and over, while it writes saved progress and while it runs
# its quit-time save, then checks that every value it had acknowledged is still in the store,
# that the store opens without an error and that nothing was moved aside.
#
#   crash-loop.sh BINARY [ROUNDS] [SEED]
#
# ./test runs a short form (30 rounds). The long form is the same script with more rounds:
#   tests/system/crash-loop.sh build/release/turret-defence 1000
# A failing round prints the seed that reproduces the run.
set -uo pipefail
binary=$1
rounds=${2:-30}
seed=${3:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed

scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
data="$scratch/data"
fail() {
  echo "FAIL (round $round of $rounds, seed $seed): $*" >&2
  echo "--- log of the last run:" >&2
  tail -n 20 "$data/game.log" >&2 2>/dev/null
  exit 1
}

# The value of "NAME":N in a line of JSON, or nothing.
field() { sed -n "s/.*\"$1\":\([-0-9]*\).*/\1/p" <<<"$2"; }
# The stored int under KEY in a `prefs` line.
stored() { sed -n "s/.*\"$1\":{\"type\":\"int\",\"value\":\([-0-9]*\)}.*/\1/p" <<<"$2"; }

acked_gem=0
acked_gold=0
round=0
killed_at_quit=0  # quit rounds in which the kill came before the game had ended by itself

# What is in the store now, read by a copy of the game of its own. It must open cleanly and hold
# at least what was acknowledged.
check_store() {
  local out err gem gold
  out=$(printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$data" --script - 2>"$scratch/check.err") ||
    fail "the store could not be read after the kill: $(cat "$scratch/check.err")"
  err=$(grep -F '[SettingsStore]' "$scratch/check.err")
  [ -z "$err" ] || fail "the store reported a problem: $err"
  ls "$data" | grep -q corrupt && fail "a settings file was moved aside: $(ls "$data")"
  gem=$(stored Gem "$out")
  gold=$(stored Gold "$out")
  [ "$(stored FirstData "$out")" = 1 ] || fail "the first-run flag is gone: $out"
  [ -n "$gem" ] && [ "$gem" -ge "$acked_gem" ] || fail "acknowledged $acked_gem gems, the store holds '${gem}': $out"
  [ -n "$gold" ] && [ "$gold" -ge "$acked_gold" ] || fail "acknowledged $acked_gold gold, the store holds '${gold}': $out"
  acked_gem=$gem
  acked_gold=$gold
}

# A short random pause of up to a few milliseconds (a quit takes about as long), spun rather
# than slept: starting a sleep takes longer than that.
jitter() {
  local n=$(( RANDOM % 1500 )) k
  for (( k = 0; k < n; k++ )); do :; done
}

for round in $(seq 1 "$rounds"); do
  coproc GAME { exec "$binary" --headless --dev --scene Game --data-dir "$data" --script - 2>>"$scratch/game.err"; }
  game_pid=$GAME_PID
  to=${GAME[1]}
  from=${GAME[0]}
  echo "frames 1" >&"$to"
  steps=$(( RANDOM % 12 + 1 ))
  for _ in $(seq 1 "$steps"); do
    # Gems are written at once, gold one game second after G, everything on S.
    printf 'key Q\nkey G\nframes 7\nkey S\ndump\n' >&"$to"
    read -r -t 20 line <&"$from" || fail "the game stopped answering"
    gem=$(field currentGem "$line")
    gold=$(field currentGold "$line")
    [ -n "$gem" ] || fail "no dump line: $line"
    acked_gem=$gem
    acked_gold=$gold
  done
  if (( round % 2 )); then
    # During writes: more of them are on their way when the kill comes.
    printf 'key Q\nkey G\nframes 7\nkey S\nkey Q\n' >&"$to"
  else
    # During the quit-time save, with gold still on its way (the save credits it).
    printf 'key G\nquit\n' >&"$to"
  fi
  jitter
  kill -9 "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  [ $? -eq 137 ] && (( round % 2 == 0 )) && killed_at_quit=$(( killed_at_quit + 1 ))
  game_pid=
  check_store
done
echo "ok: $rounds rounds (seed $seed; $killed_at_quit of the quits killed before the game ended), $acked_gem gems and $acked_gold gold kept"
