# The factory with taps alone: a permanent upgrade bought with gold raises its saved level, and the
# attack tab's next set bought at its unlock card shows its rows at once and is saved.
# args: --scene Game --seed 2
# check-png: factory.png 720x1280 min-colours=400
pref-set FirstData int 1
pref-set Tut1 int 1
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
