# The idle bar with 900 s saved (half full) pays 250 gold and 2 gems on a tap of its claim button;
# the empty bar is saved at once, so a restart (which finds the seconds filled since) cannot pay
# it again.
# args: --scene Game --seed 3
# check-png: home.png 720x1280 min-colours=400
pref-set Tut1 int 1
pref-set ClaimTimer float 900
frames 30
screenshot home.png
dump
tap Canvas/HomeView/IdleReward/ClaimButton
wait 1.1
dump
prefs
# restart
# args: --scene Game --seed 3
frames 1
dump
