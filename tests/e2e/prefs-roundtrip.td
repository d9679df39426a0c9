# Saved settings written by one run are read back, with their types, by the next.
# args: --scene widgets
prefs
pref-set level int 12
pref-set volume float 0.75
pref-set name string Ada  Lovelace
pref-set level int -2147483648
prefs
# restart
# args: --scene widgets
prefs
pref-set volume string loud     # another type replaces the value
prefs
