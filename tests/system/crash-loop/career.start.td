# The saved settings every round of the crash loop's --writes mode starts from: a player past the
# tutorial with gold and gems for the factory and the lucky chest, a full idle bar, and a turret
# strong enough to win the first world.
pref-set FirstData int 1
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Tut4 int 1
pref-set Gold int 20000
pref-set Gem int 60
pref-set ClaimTimer float 1800
pref-set ATK int 60
pref-set HP int 60
pref-set ATK_SPEED int 20
pref-set REGEN int 30
pref-set RemainRetrive int 5
