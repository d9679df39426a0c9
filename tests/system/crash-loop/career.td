# What the crash loop's --writes mode plays, killed at one of the store's write calls each round:
# every action of the game that saves several values, tapped as a player would. The comment at
# the end of a line names its action in the loop's reports.
# Run with: --headless --dev --scene Game --seed 5, on the settings career.start.td writes.
prefs watch
frames 2
wait 0.5
tap Canvas/HomeView/IdleReward/ClaimButton   # idle claim
wait 1.1
tap Canvas/BottomHomeTab/FactoryTab
wait 0.5
tap Canvas/FactoryView/AttackPage/Content/ATK/BuyButton   # factory buy
tap Canvas/FactoryView/AttackPage/Content/UnlockPanel/UnlockButton   # unlock
wait 0.5
tap Canvas/BottomHomeTab/StoreTab
wait 0.5
tap Canvas/StoreView/LuckyChest/OpenChestButton   # chest open
wait 0.5
tap Canvas/RewardView/Panel/Body/ClaimButton   # chest claim
wait 1.1
tap Canvas/BottomHomeTab/HomeTab
wait 0.5
tap Canvas/HomeView/BattleButton   # battle start
wait 0.5
tap Canvas/GameView/SpeedBtn
tap Canvas/GameView/SpeedBtn
# The first world is won (at double speed) some 145 seconds in.
wait 150   # win
tap Canvas/ResultView/Panel/Body/ClaimButton   # result claim
wait 1
quit   # quit
