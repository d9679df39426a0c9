#pragma once
// Builders for the widgets the views are made of, in the shared look (Style.h). Rectangles are
// given from the parent's top-left corner, as one reads a screenshot; a full-screen panel's
// top-left is the screen's.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace engine

namespace game::widgets {

// An object with a rectangle, `left`/`top` in from the parent's top-left corner.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, float left, float top, float width,
                         float height);
engine::ui::RectTransform* PlaceIn(engine::GameObject* go, float left, float top, float width, float height);
// Fills the parent, `inset` pixels in from each edge.
engine::ui::RectTransform* Fill(engine::GameObject* go, float inset = 0.f);

// A text in the game's font that takes no taps.
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, float size, engine::Color color,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
// A label filling its parent.
engine::ui::Text* FillLabel(const std::string& name, engine::Transform* parent, float size, engine::Color color,
                            engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);

// Gives a light text a dark outline, so that it reads on a bright face (an orange or green
// button, a ribbon, a tab, a bar) as it does on the dark panels. Returns the text.
engine::ui::Text* Outlined(engine::ui::Text* text);

// A label drawn on a dark pill of its own (one object: hiding the label hides the pill).
engine::ui::Text* PillLabel(const std::string& name, engine::Transform* parent, float size, engine::Color color);

// An image that only draws (takes no taps); 9-sliced when the sprite has a border.
engine::ui::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite);
// The same, sliced.
engine::ui::Image* Panel(const std::string& name, engine::Transform* parent, const std::string& sprite);

// A sliced button sprite with a centred label in the game's font.
struct LabelButton {
    engine::ui::Button* button = nullptr;
    engine::ui::Text* label = nullptr;
};
LabelButton BigButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                      float labelSize = 34.f);
// A square button: a sliced face with an icon in the middle.
engine::ui::Button* IconButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                               const std::string& icon, float iconSize);

// An icon that is a button itself (a round close button, say), with a hit area of `hitSize`
// around it so it is easy to touch.
engine::ui::Button* IconOnlyButton(const std::string& name, engine::Transform* parent, const std::string& icon,
                                   float hitSize, float iconSize);

// A bar that shows a value from 0 to 1 and cannot be dragged: a track with a fill.
engine::ui::Slider* ProgressBar(const std::string& name, engine::Transform* parent, const std::string& fillSprite);

// A full-screen shade that takes the taps meant for what lies under a dialog.
engine::ui::Image* Backdrop(engine::Transform* parent);

}  // namespace game::widgets
