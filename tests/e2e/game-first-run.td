# A fresh installation starts at home with the first-run defaults (200 gold, 5 revives, the
# "FirstData" mark) stored in the saved settings. A second launch on the same data folder keeps
# what the first one saved and does not write the defaults again, even with the gold spent.
# args: --scene Game
prefs
frames 1
dump
prefs
quit
# restart
# args: --scene Game
# The gold was spent down to nothing before this launch starts.
pref-set Gold int 0
frames 1
dump
prefs
