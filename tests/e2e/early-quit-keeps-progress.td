# A launch that ends before the battle scene's first frame saves nothing over the progress of
# the runs before it: a script that only quits, one that only reads, and --frames 0. (The idle
# seconds run on for the two seconds of the second run, which saves them.)
# args: --scene widgets
pref-set FirstData int 1
pref-set Gold int 500
pref-set GoldBar int 77
pref-set RemainRetrive int 3
pref-set World int 1
pref-set ClaimTimer float 321.5
# restart
# args: --scene Game --dev
frames 1
key Q
key G
wait 2
key S
# restart
# args: --scene Game
quit
# restart
# args: --scene Game --frames 0
prefs
# restart
# args: --scene widgets
prefs
