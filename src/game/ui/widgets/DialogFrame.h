#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}
}  // namespace engine

namespace game::widgets {

// A dialog over the screen: a shade that takes the taps behind it, a raised panel centred
// horizontally, a ribbon with the title across its top edge, and a round close button at its
// top-right corner. Content goes into `body`, a rectangle inside the panel below the ribbon.
struct DialogFrame {
    engine::GameObject* panel = nullptr;
    engine::GameObject* body = nullptr;
    engine::ui::Image* ribbon = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* close = nullptr;
};
DialogFrame BuildDialogFrame(engine::Transform* parent, float top, float width, float height);

}  // namespace game::widgets
