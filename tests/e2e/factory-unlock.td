# The factory with taps alone: a permanent upgrade bought with gold raises its saved level, and the
# attack tab's next set bought at its unlock card shows its rows at once and is saved. The next
# battle's board shows both: the attack row at its new level, the new set's rows after set 0's.
# args: --scene Game --seed 2
# check-png: factory.png 720x1280 min-colours=400
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut4 int 1
pref-set Gold int 1000
frames 2
wait 0.5
tap Canvas/BottomHomeTab/FactoryTab
wait 0.5
screenshot factory.png
dump
tap Canvas/FactoryView/AttackPage/Content/ATK/BuyButton
tap Canvas/FactoryView/AttackPage/Content/UnlockPanel/UnlockButton
wait 0.5
dump
prefs
tap Canvas/BottomHomeTab/HomeTab
wait 0.5
tap Canvas/HomeView/BattleButton
wait 1
dump
