# Failing lines are reported with their line number; the run goes on and exits 1.
# expect-exit: 1

jump 3
frames two
wait -1
tap Nowhere/Button
key NoSuchKey
pref-set volume double 0.5
frames 2
dump
