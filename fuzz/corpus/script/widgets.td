# every command once
frames 2
key Space
key Escape
tap-at 360 640
wait 0.5
dump
prefs
pref-set name string Ada  Lovelace
pref-set level int -2147483648
pref-set volume float 0.75
log 3
sdk nothing
screenshot shot.png
quit
