# The first two battles of the plan "attack in the factory" (career-plan.json, seed 3), played by
# hand on the game: the battle, the give-up and the claim, then the attack level that the first
# gold buys in the factory, and the second battle. Every decision comes when the plan's player
# makes it: one second after the view it answers is up (60 frames), each tap two frames (down,
# then up: the button acts at the start of the second). The frame counts follow the authored
# battle data: when it changes, play the career again and write the new counts here.
# Battle 1: the battle button at the second the home screen has been looked at.
frames 61
tap Canvas/HomeView/BattleButton
# The turret falls; the revive offer is up after 11427 frames of the battle.
frames 11486
tap Canvas/RetriveView/Panel/Body/GiveUpButton
# The result is up 42 frames later.
frames 101
dump
tap Canvas/ResultView/Panel/Body/ClaimButton
# Home: the tab bar has come. The player looks at home, opens the factory (on its attack page),
# glances through its four tabs and back (five frames that change nothing here) and buys the
# attack row while the gold lasts: the first gold buys one level.
frames 59
tap Canvas/BottomHomeTab/FactoryTab
frames 64
tap Canvas/FactoryView/AttackPage/Content/ATK/BuyButton
frames 59
tap Canvas/BottomHomeTab/HomeTab
frames 59
dump
tap Canvas/HomeView/BattleButton
# Battle 2: the revive offer is up after 13648 frames, the result 42 frames after the give-up.
frames 13707
tap Canvas/RetriveView/Panel/Body/GiveUpButton
frames 101
dump
tap Canvas/ResultView/Panel/Body/ClaimButton
frames 59
dump
