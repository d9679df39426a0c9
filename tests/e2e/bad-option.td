# Bad options stop the program with exit code 2 before anything runs, saying what is wrong.
# args: --frames=abc
# expect-exit: 2
dump
# restart
# args: --frames 5184001
# expect-exit: 2
dump
# restart
# args: --seed -1
# expect-exit: 2
dump
# restart
# args: --scene nowhere
# expect-exit: 2
dump
# restart
# args: --dev=yes
# expect-exit: 2
dump
# restart
# args: --fullscreen
# expect-exit: 2
dump
# restart
# args: --ads maybe
# expect-exit: 2
dump
# restart
# args: --data-dir --dev
# expect-exit: 2
dump
# restart
# A good set of options runs the script.
# args: --dev --seed=42 --frames 3 --scene widgets
dump
