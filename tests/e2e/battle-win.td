# A world won with taps alone, at double speed, by a turret the factory has raised: the result
# shows every wave done and the battle's coin and gems with the bonus, and the battle screen behind
# it counts them too; the claim banks them and home opens the next world. The lucky chest bought
# afterwards stands on the home sky, not on the map the battle left behind the home screens.
# args: --scene Game --seed 5
# check-png: result.png 720x1280 min-colours=400
# check-png: chest.png 720x1280 min-colours=300 40,600=#16122f~14 360,1040=#1c1433~14
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Tut4 int 1
pref-set ATK int 60
pref-set HP int 60
pref-set ATK_SPEED int 20
pref-set REGEN int 30
pref-set Gem int 18
pref-set RemainRetrive int 5
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton
wait 0.5
tap Canvas/GameView/SpeedBtn
tap Canvas/GameView/SpeedBtn
wait 640
dump
text Canvas/ResultView/Panel/Body/Coin/Value
text Canvas/GameView/GoldBarCounter/Value
screenshot result.png
tap Canvas/ResultView/Panel/Body/ClaimButton
wait 1
dump
text Canvas/HomeView/TitleRibbon/Title
tap Canvas/BottomHomeTab/StoreTab
wait 0.5
tap Canvas/StoreView/LuckyChest/OpenChestButton
wait 0.5
screenshot chest.png
tap Canvas/RewardView/Panel/Body/ClaimButton
wait 1.1
dump
prefs
