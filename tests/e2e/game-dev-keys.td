# The developer keys (Space: a battle, R: a revive, G: 10000 gold, Q: 40 gems) act only in a
# development build; S saves in any build.
# args: --scene Game
frames 1
key Space
key G
key Q
wait 1.5
dump
# restart
# args: --scene Game --dev
frames 1
key Space
key G
key Q
wait 0.5
dump
wait 1
dump
