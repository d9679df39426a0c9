#!/usr/bin/env bash
# A claim's gold lands one game second after the tap; the game killed with SIGKILL inside that
# second must pay it at the next start, once: the idle reward and the lucky chest.
#   kill-in-flight.sh BINARY
set -uo pipefail
binary=$1
scratch=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL ($case): $*" >&2; exit 1; }
prefs() { printf 'prefs\n' | "$binary" --headless --scene widgets --data-dir "$1" --script - 2>/dev/null; }
stored() { sed -n "s/.*\"$1\":{\"type\":\"int\",\"value\":\([-0-9]*\)}.*/\1/p" <<<"$2"; }
field() { sed -n "s/.*\"$1\":\([-0-9]*\).*/\1/p" <<<"$2"; }
gold_after_start() {
  field currentGold "$(printf 'frames 2\ndump\n' | "$binary" --headless --scene Game --data-dir "$1" --script - 2>/dev/null)"
}

# case | the saved settings it starts from | the claim button | the gold it pays | the gems
cases=(
  "idle reward|pref-set ClaimTimer float 1800|Canvas/HomeView/IdleReward/ClaimButton|500|5"
  "lucky chest|pref-set LuckyChest string 300 4|Canvas/RewardView/Panel/Body/ClaimButton|300|4"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case setting button gold gems <<<"$entry"
  data="$scratch/${case// /-}"
  { printf 'pref-set %s\n' "FirstData int 1" "Tut1 int 1" "Tut2 int 1" "Tut3 int 1" "Tut4 int 1" "Gold int 100" \
      "Gem int 10"; echo "$setting"; } |
    "$binary" --headless --scene widgets --data-dir "$data" --script - >/dev/null 2>&1 || fail "could not prepare"

  coproc GAME { exec "$binary" --headless --scene Game --data-dir "$data" --script - 2>"$scratch/err"; }
  game_pid=$GAME_PID
  # 30 frames at 60 a second: half of the second the gold takes.
  printf 'frames 2\nwait 0.5\ntap %s\nframes 30\ndump\n' "$button" >&"${GAME[1]}"
  read -r -t 20 line <&"${GAME[0]}" || fail "the game stopped answering: $(cat "$scratch/err")"
  ! grep -F 'stdin:' "$scratch/err" >&2 || fail "the script did not play as written (above)"
  [ "$(field currentGold "$line")" = 100 ] || fail "the gold landed before its second was up: $line"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null
  game_pid=

  out=$(prefs "$data")
  [ "$(stored Gold "$out")" = 100 ] || fail "the store's gold changed before it landed: $out"
  [ "$(stored GoldOnItsWay "$out")" = "$gold" ] || fail "the gold on its way was not saved with the claim: $out"
  [ "$(stored Gem "$out")" = $(( 10 + gems )) ] || fail "the claim's gems were not saved: $out"
  case $out in *LuckyChest*) fail "the claimed chest is still saved: $out" ;; esac

  paid=$(( 100 + gold ))
  [ "$(gold_after_start "$data")" = "$paid" ] || fail "the next start did not pay the gold on its way"
  out=$(prefs "$data")
  [ "$(stored Gold "$out")" = "$paid" ] || fail "the gold paid at the start was not saved: $out"
  case $out in *GoldOnItsWay*) fail "the gold on its way is still saved after it was paid: $out" ;; esac
  [ "$(gold_after_start "$data")" = "$paid" ] || fail "a second start paid the gold again"
done
echo "ok"
