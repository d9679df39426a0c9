# A battle played with taps alone, as a player would: the battle button, a purchase on the board
# with the battle coin the kills paid, the speed button twice, the settings opened and closed, and
# the settings' quit button back home. The counters, the row's new value and the saved keys follow.
# args: --scene Game --seed 5
# check-png: hud.png 720x1280 min-colours=400
frames 30
tap Canvas/HomeView/BattleButton
wait 0.3
text Canvas/GameView/WaveBanner/Caption
text Canvas/GameView/Revives/Stock
tree Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton
wait 50
text Canvas/GameView/GoldBarCounter/Value
tap Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton
wait 0.5   # the counter counts down to what is left
text Canvas/GameView/GoldBarCounter/Value
text Canvas/GameView/MainBoard/AttackPage/Content/ATK/CurrentValue
text Canvas/GameView/MainBoard/AttackStat/Value
tap Canvas/GameView/SpeedBtn
tap Canvas/GameView/SpeedBtn
text Canvas/GameView/SpeedBtn/Value
screenshot hud.png
tap Canvas/GameView/SettingBtn
wait 0.3
ui Canvas/SettingView
tap Canvas/SettingView/Panel/CloseButton
wait 0.3
ui Canvas/SettingView
tap Canvas/GameView/MainBoard/DefenseTab
dump
tap Canvas/GameView/SettingBtn
wait 0.3
tap Canvas/SettingView/Panel/Body/QuitButton
wait 0.3
dump
prefs
