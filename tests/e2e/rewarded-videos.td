# The rewarded videos of the home loop with the emulated ad network, consent given: free gems in
# the store (10 for a video watched to its end), a revive by video (no gems spent, one revive of
# the stock), and the result's double claim after the interstitial that follows a battle.
# args: --scene Game --seed 3
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set PrivacyPolicyAccepted int 1
pref-set RemainRetrive int 5
frames 2
wait 3
tap Canvas/BottomHomeTab/StoreTab
wait 0.5
tap Canvas/StoreView/FreeGems/FreeGemsButton
wait 2
sdk ad.watch
wait 2
dump
tap Canvas/BottomHomeTab/HomeTab
wait 0.5
tap Canvas/HomeView/BattleButton
wait 300
tap Canvas/RetriveView/Panel/Body/VideoButton
wait 2
sdk ad.watch
wait 2
dump
wait 400
tap Canvas/RetriveView/Panel/Body/GiveUpButton
wait 8
sdk ad.close
wait 1
dump
tap Canvas/ResultView/Panel/Body/ClaimX2Button
wait 2
sdk ad.watch
wait 2
dump
