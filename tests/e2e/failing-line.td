# Failing lines are reported with their line number; the run goes on and exits 1.
# expect-exit: 1
# args: --scene widgets

jump 3
frames two
wait -1
tap Nowhere/Button
key NoSuchKey
pref-set volume double 0.5
tap Widgets/Buttons/Disabled
tap Widgets/Title
tap Widgets/Images/RadialBack
frames 2
dump
