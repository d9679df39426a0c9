# A second launch remembers the consent: no panel opens, the consent is reported on the first
# frame, and start goes straight to the game center's sign-in.
frames 1
tap Canvas/PrivacyPolicyPanel/Panel/Body/ContentPanel/TYButton
prefs
quit
# restart
frames 1
dump
tap Canvas/StartGameButton
frames 1
dump
