# The developer keys (Space: a battle, G: 10000 gold one second later, Q: 40 gems) act only in
# a development build (--dev).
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
