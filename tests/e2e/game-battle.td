# A battle plays headless from the Space key: enemies walk in from the ring around the view, the
# turret shoots them, kills pay battle coin. Without upgrades the turret falls within the first
# world; a second later the revive view (a placeholder for now) is open. R revives: the enemies
# close to the turret die, and the battle plays on.
# args: --scene Game --dev --seed 5
# check-png: battle.png 720x1280 min-colours=500
frames 1
key Space
wait 60
dump
screenshot battle.png
wait 240
dump
key R
wait 5
dump
