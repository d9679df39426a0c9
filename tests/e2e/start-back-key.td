# The back key before the player has agreed to the privacy policy leaves at once, without a
# game-center dialog (the game center has not been told of any consent): the runner reports
# that the line after the key did not run.
# expect-exit: 1
frames 1
key Escape
frames 1
dump
# restart
# With consent, the back key asks the game center's exit dialog and the game stays until the
# player confirms.
pref-set PrivacyPolicyAccepted int 1
frames 1
key Escape
frames 1
dump
sdk exit.stay
wait 0.5
dump
