# The headless game steps frames on the virtual clock and reports its state.
# args: --seed 7
dump
frames 10
dump
wait 1      # 60 more frames: one simulated second
dump
wait 0.01   # a part of a frame still takes a whole frame
dump
log 0
