# A cancelled sign-in leaves the start screen as it was (no first-login mark, the button usable);
# the next press signs in again, and this time the game is entered.
# args: --seed 7
pref-set PrivacyPolicyAccepted int 1
frames 1
tap Canvas/StartGameButton
sdk login.cancel
wait 0.2
dump
prefs
tap Canvas/StartGameButton
frames 1
dump
sdk login.accept
wait 1
dump
prefs
