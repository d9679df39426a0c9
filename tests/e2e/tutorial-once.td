# A fresh installation is guided once, with taps alone: step 1 over home (the tab bar hidden) is
# left by pressing the battle button beneath it; step 2 shows two seconds into the battle for
# three seconds; step 3 on the first return home; step 4, the pointer alone, on the first visit to
# the factory. After a restart nothing of the tutorial shows and the tab bar is there at once.
# args: --scene Game --seed 5
# check-png: tutorial.png 720x1280 min-colours=400
frames 2
wait 0.5
screenshot tutorial.png
dump
tap Canvas/HomeView/BattleButton
wait 2.5
dump
wait 3
dump
wait 300
tap Canvas/RetriveView/Panel/Body/GiveUpButton
wait 1
tap Canvas/ResultView/Panel/Body/ClaimButton
wait 0.5
dump
wait 3
dump
tap Canvas/BottomHomeTab/FactoryTab
wait 0.5
ui Canvas/TutView/Dialog
ui Canvas/TutView/Hand4
wait 3
dump
# restart
# args: --scene Game --seed 5
frames 2
wait 0.5
dump
