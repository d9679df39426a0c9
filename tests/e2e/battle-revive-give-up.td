# A battle played with taps alone: the turret falls with revives left, is revived for 5 gems,
# falls again, and the player gives up. The result shows the waves and the battle's coin with the
# bonus; its claim banks the coin and goes home, with the best wave saved.
# args: --scene Game --seed 5
# check-png: revive.png 720x1280 min-colours=400
# check-png: result.png 720x1280 min-colours=400
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Gem int 10
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton
wait 300
dump
screenshot revive.png
tap Canvas/RetriveView/Panel/Body/GemButton
wait 1
dump
wait 400
dump
tap Canvas/RetriveView/Panel/Body/GiveUpButton
wait 1
screenshot result.png
dump
tap Canvas/ResultView/Panel/Body/ClaimButton
wait 1
dump
prefs
