# The widget scene: scripts read and operate its widgets, and its offscreen screenshot shows them.
# args: --scene widgets
frames 2
text Widgets/Title
text Widgets/Chinese
ui Widgets/HalfAlpha/Label
ui Widgets/Buttons/Disabled
tap Widgets/Toggles/Sound
text Widgets/Status
tap Widgets/Buttons/Normal
text Widgets/Status
frames 10     # the toggle's tick fades in over 0.1 s
screenshot widgets.png
# check-png: widgets.png 720x1280 min-colours=200 10,10=#1b1f2a~4 640,290=#ffc93c~24 300,292=#57b25d~40 150,395=#44ace7~40 395,468=#4cb34e~40 90,572=#50a6ff~40 630,572=#254060~40 360,690=#88857f~30 300,770=#4b566b~24 140,1140=#b5f0ff~60
