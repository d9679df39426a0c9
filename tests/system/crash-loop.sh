#!/usr/bin/env bash
# Kills the game with SIGKILL, over and over, and checks what its saved settings hold afterwards.
#
#   crash-loop.sh [--timing | --writes] BINARY [ROUNDS] [SEED]
#
# --timing  kills it at random moments while it writes saved progress and while it runs its
#           quit-time save: every value it had acknowledged must still be in the store, the store
#           opens without an error and nothing was moved aside.
# --writes  plays each career of crash-loop/ (career.td: the game's actions that save several
#           values, a won world and its claim; revive.td: a battle lost and a revive paid with
#           gems), on the settings its NAME.start.td writes, with a shim preloaded that counts the
#           store's write calls, and kills it at one of them each round. The saved settings must
#           then equal a state the same run without the kill passed through (recorded frame by
#           frame with `prefs watch`); a kill that leaves an action half saved is named:
#             torn: factory buy (career.td:12, frame 134): saved ATK 60->61; not saved Gold ...
#           and fails the loop.
#           The kill points are spread over every write call of the run (and repeat when there
#           are more rounds than calls: the run is deterministic, so a repeat checks that).
# Without a mode both run, ROUNDS each (for --writes, ROUNDS for each career; default 30, what
# ./test runs). CRASH_LOOP_CAREERS names the careers to play (default "career revive"). The long
# form:
#   tests/system/crash-loop.sh --writes build/release/turret-defence 1000
# The shim is $TD_STORE_SHIM, else tests/libstore_write_shim.so in the binary's build folder.
# CRASH_LOOP_JOBS rounds of --writes run side by side (default 4). A failing round prints what
# reproduces it.
set -uo pipefail
mode=both
case ${1:-} in
  --timing) mode=timing; shift ;;
  --writes) mode=writes; shift ;;
esac
binary=$1
rounds=${2:-30}
seed=${3:-$(( $(date +%s) % 32768 ))}
RANDOM=$seed
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  jobs -p | xargs -r kill -9 2>/dev/null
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

# What the store in folder $1 holds, read by a copy of the game of its own, into file $2. It must
# open cleanly; says what is wrong and returns 1 otherwise.
read_store() {
  local folder=$1 out=$2 err
  printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$folder" --script - >"$out" 2>"$out.err" || {
    echo "the store could not be read after the kill: $(cat "$out.err")"
    return 1
  }
  err=$(grep -F '[SettingsStore]' "$out.err")
  [ -z "$err" ] || { echo "the store reported a problem: $err"; return 1; }
  if ls "$folder" | grep -q corrupt; then
    echo "a settings file was moved aside: $(ls "$folder")"
    return 1
  fi
  return 0
}

timing_mode() {
  local acked_gem=0 acked_gold=0 killed_at_quit=0 gem gold out line steps to from
  # At least what was acknowledged must be in the store.
  check_store() {
    local problem
    problem=$(read_store "$data" "$scratch/check") || fail "$problem"
    out=$(cat "$scratch/check")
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
  echo "ok: --timing: $rounds rounds (seed $seed; $killed_at_quit of the quits killed before the game ended), $acked_gem gems and $acked_gold gold kept"
}

writes_mode() {
  local dir=$here/crash-loop shim=${TD_STORE_SHIM:-$(dirname "$binary")/tests/libstore_write_shim.so} name
  if [ "${TD_SANITIZED:-0}" = 1 ]; then
    # The sanitizer's runtime is linked into the binary and answers the write calls before a
    # preloaded library can see them: the shim counts none. The release build runs this mode.
    echo "skipped: --writes in a sanitizer build (the write-call shim cannot see its calls)"
    return 0
  fi
  [ -f "$shim" ] || fail "no write-call shim at $shim (build the store_write_shim target, or set TD_STORE_SHIM)"
  # A sanitizer's runtime wants to be loaded first; the shim is no sanitized code.
  export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  for name in ${CRASH_LOOP_CAREERS:-career revive}; do
    writes_career "$name" || exit 1
  done
}

# writes_career NAME: ROUNDS rounds of crash-loop/NAME.td, each on the settings NAME.start.td writes.
writes_career() {
  local name=$1 work="$scratch/$1" script="$dir/$1.td" jobs=${CRASH_LOOP_JOBS:-4} calls offset k r running=0
  mkdir -p "$work"
  career() {  # career DATA_FOLDER KILL_AT OUTPUT
    TD_KILL_AT_WRITE=$2 TD_COUNT_WRITES="$3.count" LD_PRELOAD="$shim" "$binary" --headless --dev --scene Game \
      --seed 5 --data-dir "$1" --script "$script" >"$3" 2>"$3.err" </dev/null
  }
  round=0
  "$binary" --headless --scene widgets --data-dir "$work/start" --script "$dir/$name.start.td" >/dev/null 2>&1 ||
    fail "could not prepare the saved settings of $name.td"
  cp -r "$work/start" "$work/reference"
  career "$work/reference" 0 "$work/watch" || fail "$name.td without a kill failed: $(grep -v '^\[' "$work/watch.err")"
  # A line that no longer plays (a button moved, a battle that is not won by then) leaves actions
  # out of the loop: the career must be brought up to date with the game.
  ! grep -F "$name.td:" "$work/watch.err" >&2 || fail "$name.td does not play as written any more (above)"
  calls=$(cat "$work/watch.count")
  [ "$calls" -gt 0 ] || fail "the shim counted no write calls (is $shim preloaded?)"

  # One round: kill at write call $2, then compare what is saved with the reference's states.
  kill_round() {
    local r=$1 k=$2 folder="$work/round$1" status problem
    cp -r "$work/start" "$folder"
    # (bash would report the kill on its own standard error)
    { career "$folder" "$k" "$folder.out"; status=$?; } 2>/dev/null
    if [ "$status" -ne 137 ]; then
      echo "fail round $r: $name.td killed at write call $k of $calls exited with $status, not by the kill" >"$folder.result"
      return
    fi
    if ! problem=$(read_store "$folder" "$folder.found"); then
      echo "fail round $r: $name.td killed at write call $k of $calls: $problem" >"$folder.result"
      return
    fi
    perl "$dir/saved-states.pl" "$work/watch" "$script" "$folder.found" "$folder.out" >"$folder.result"
    rm -rf "$folder" "$folder.out"*
  }
  offset=$(( seed % calls ))
  for r in $(seq 1 "$rounds"); do
    k=$(( 1 + ((r - 1) * calls / rounds + offset) % calls ))
    echo "$k" >"$work/round$r.at"
    kill_round "$r" "$k" &
    running=$(( running + 1 ))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$(( running - 1 ))
    fi
  done
  wait

  local passed=0 line torn=()
  for r in $(seq 1 "$rounds"); do
    round=$r
    line=$(cat "$work/round$r.result" 2>/dev/null)
    k=$(cat "$work/round$r.at")
    case $line in
      state\ *) passed=$(( passed + 1 )) ;;
      torn:*) torn+=("$line (killed at write call $k: TD_KILL_AT_WRITE=$k LD_PRELOAD=$shim)") ;;
      *) fail "${line:-no result for the round of $name.td killed at write call $k}" ;;
    esac
  done
  if [ ${#torn[@]} -gt 0 ]; then
    round=
    printf 'FAIL (seed %s): %d of %d rounds of %s.td found an action half saved:\n' "$seed" ${#torn[@]} "$rounds" "$name" >&2
    printf '  %s\n' "${torn[@]}" >&2
    return 1
  fi
  echo "ok: --writes: $rounds rounds of $name.td (seed $seed) killed at write calls spread over all $calls of it:" \
       "all $passed left a state the run passed through"
}

case $mode in
  timing) timing_mode ;;
  writes) writes_mode ;;
  both) timing_mode && writes_mode ;;
esac
