#pragma once

namespace engine {
class Scene;
}

namespace engine {

// A scene with one of every widget kind and a few world sprites (the program's --scene widgets):
// texts (Latin, Chinese, a wrapped paragraph), images (sliced, filled horizontally, vertically and
// radially), a slider, two toggles, buttons in each of the five colour states, a canvas group at
// half alpha, and a vertical list in a scroll view; below them four world sprites standing for a
// turret, an enemy, a coin and a tree. Its sprites are its own, plain shapes (WidgetArt.h). It looks at the UI toolkit and the renderer without the game, and tests and
// scripts find its parts by path:
//
//   Widgets/Title  Widgets/Chinese  Widgets/Paragraph
//   Widgets/Images/{Panel,HBar/Fill,Heart,Radial}
//   Widgets/Slider  Widgets/Toggles/{Music,Sound}  Widgets/Toggles/{Music,Sound}/Label
//   Widgets/Buttons/{Normal,Highlighted,Pressed,Selected,Disabled}  Widgets/Status
//   Widgets/HalfAlpha/Label  Widgets/List/Viewport/Content/Row01..Row12
//   World/{Turret,Enemy,Coin,Tree}  Main Camera
//
// Clicking a button or a toggle writes what happened into Widgets/Status.
class WidgetScene {
public:
    static constexpr const char* kName = "widgets";
    static constexpr int kListRows = 12;
    static void Build(Scene& scene);
};

}  // namespace engine
