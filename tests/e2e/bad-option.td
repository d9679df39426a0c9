# A bad option stops the program with exit code 2 and says what is wrong.
# args: --frames=abc
# expect-exit: 2
dump
