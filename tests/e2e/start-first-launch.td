# A first launch: the privacy panel shows over the start screen and nothing reaches either SDK;
# agreeing reports the consent, start signs in, and after the game center's yes the loading bar
# runs ten seconds of real time (half full at 5 s, still the start screen at 9.9 s) before the
# battle scene takes over.
# args: --seed 7
frames 1
dump
tap Canvas/PrivacyPolicyPanel/Panel/Body/ContentPanel/TYButton
tap Canvas/StartGameButton
frames 1
dump
sdk login.accept
wait 0.45   # the game center answers after a moment (for this seed); the loading starts with it
dump
wait 5
dump
wait 4.9
dump
wait 0.2
dump
