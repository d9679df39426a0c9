# A battle from the home screen to its result and the claim, played with taps on an installed
# copy: the tutorial's steps done, the turret falls, the player gives up and claims.
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton
wait 300
tap Canvas/RetriveView/Panel/Body/GiveUpButton
wait 1
tap Canvas/ResultView/Panel/Body/ClaimButton
wait 1
dump
