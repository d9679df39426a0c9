# With exactly 20 gems the store's lucky chest opens and leaves none; the chest's gold (50 to 999)
# and gems (1 to 8) wait in the reward view and are paid on its claim, the gold a second later.
# A restart in between shows the same chest again: the gems are never lost, the chest never paid twice.
# args: --scene Game --seed 11
# check-png: store.png 720x1280 min-colours=400
# check-png: chest.png 720x1280 min-colours=400
pref-set Tut1 int 1
pref-set Tut4 int 1
pref-set Gem int 20
frames 2
wait 0.5
tap Canvas/BottomHomeTab/StoreTab
wait 0.5
screenshot store.png
tap Canvas/StoreView/LuckyChest/OpenChestButton
wait 0.5
screenshot chest.png
dump
quit
# restart
# args: --scene Game --seed 11
frames 2
wait 0.5
dump
tap Canvas/RewardView/Panel/Body/ClaimButton
wait 1.1
dump
prefs
