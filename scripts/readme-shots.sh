#!/usr/bin/env bash
# Makes the README's strip of screenshots with the game's own screenshots, headless:
#   scripts/readme-shots.sh [BINARY]   (default build/release/turret-defence)
# writes docs/shot-start.png, shot-home.png, shot-battle.png, shot-result.png, shot-factory.png.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/release/turret-defence}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out=$PWD/docs

# shot NAME ARGS...: runs the script on standard input in a fresh data folder.
shot() {
  local name=$1
  shift
  (cd "$scratch" && "$binary" --headless --seed 4 --data-dir "$scratch/$name" "$@" --script - >/dev/null 2>"$scratch/$name.err") ||
    { echo "readme-shots: $name failed: $(tail -n 3 "$scratch/$name.err")" >&2; exit 1; }
}
tutorial_done='pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Tut4 int 1'

# The start screen once the policy is agreed: its start button and the consent box.
shot start <<EOF2
frames 1
tap Canvas/PrivacyPolicyPanel/Panel/Body/ContentPanel/TYButton
wait 0.5
screenshot $out/shot-start.png
EOF2
shot home --scene Game <<EOF2
$tutorial_done
pref-set FirstData int 1
pref-set Gold int 1200
frames 2
wait 1
screenshot $out/shot-home.png
EOF2
shot battle --scene Game <<EOF2
$tutorial_done
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton
wait 45
screenshot $out/shot-battle.png
EOF2
shot result --scene Game <<EOF2
$tutorial_done
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton
wait 300
tap Canvas/RetriveView/Panel/Body/GiveUpButton
wait 1
screenshot $out/shot-result.png
EOF2
shot factory --scene Game <<EOF2
$tutorial_done
pref-set FirstData int 1
pref-set Gold int 1000
frames 2
wait 0.5
tap Canvas/BottomHomeTab/FactoryTab
wait 0.5
screenshot $out/shot-factory.png
EOF2
ls -la "$out"/shot-*.png
