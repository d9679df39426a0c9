# The saved settings every round of the crash loop's revive career starts from: a player past the
# tutorial with a fresh turret, five revives and gems for one.
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Tut4 int 1
pref-set Gem int 12
pref-set RemainRetrive int 5
