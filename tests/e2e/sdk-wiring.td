# The emulated SDKs run behind the game: their switches and their part of the dump line, and their
# actions refusing what is not on screen. With --ads off the ad bridge reads as not configured.
# args: --scene Game --ads off --seed 3
# expect-exit: 1
frames 1
sdk ad.fill off
sdk network off
dump
sdk ad.watch
sdk login.accept
sdk ad.fill maybe
