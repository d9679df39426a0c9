# The game starts headless, steps frames on the virtual clock (60 a simulated second) and reports
# its state; the engine's fields lead the dump line, the game's follow them.
# args: --seed 7
dump
frames 10
dump
wait 1      # 60 more frames: one simulated second
dump
wait 0.01   # a part of a frame still takes a whole frame
dump
