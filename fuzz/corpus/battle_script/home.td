pref-set Tut1 int 1
pref-set Gem int 20
prefs watch
frames 2
tap Canvas/HomeView/IdleReward/ClaimButton
tap Canvas/BottomHomeTab/StoreTab
tap Canvas/StoreView/LuckyChest/OpenChestButton
tap Canvas/RewardView/Panel/Body/ClaimButton
key G
key Q
key S
sdk ad.fill off
tap Canvas/BottomHomeTab/HomeTab
tap Canvas/HomeView/BattleButton
frames 4
key Escape
sdk exit.stay
dump
quit
