# The crash loop's second career: a battle lost by a fresh turret and a revive paid with gems
# (the revive spent and its gems saved in one step). Run as career.td is, on the settings
# revive.start.td writes.
prefs watch
frames 2
wait 0.5
tap Canvas/HomeView/BattleButton   # battle start
wait 0.5
tap Canvas/GameView/SpeedBtn
tap Canvas/GameView/SpeedBtn
# A fresh turret falls some 80 seconds in; its revive offer then waits.
wait 100
tap Canvas/RetriveView/Panel/Body/GemButton   # revive with gems
wait 1
quit   # quit
