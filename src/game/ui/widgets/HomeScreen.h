#pragma once
// The parts the three home screens (home, factory, store) share.

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game::widgets {

// The night sky with its stars over the whole of `panel`; it takes the taps that hit nothing else,
// so nothing of a screen below it can be pressed through it.
void BuildHomeBackdrop(engine::Transform* panel);
// A ribbon across the top of a screen, below the wallet, with its title label.
engine::ui::Text* BuildTitleRibbon(engine::Transform* panel, float top = 116.f);

}  // namespace game::widgets
