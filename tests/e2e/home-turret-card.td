# The turret on the home screen opens its card (its permanent figures, a level bought in the
# factory among them); the card's own button closes it. The boost button starts its countdown.
# args: --scene Game --seed 1
# check-png: card.png 720x1280 min-colours=300
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set ATK int 3
frames 2
wait 0.5
tap Canvas/HomeView/TurretButton
wait 0.5
screenshot card.png
text Canvas/TWUpView/Panel/Body/Stat/Level
tap Canvas/TWUpView/Panel/Body/CloseButton
wait 0.5
dump
tap Canvas/HomeView/BoostButton
wait 2
text Canvas/HomeView/BoostButton/Timer
