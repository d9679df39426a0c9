#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game::widgets {

// A currency on a dark pill: its icon at the left end, the amount beside it.
struct CurrencyCounter {
    engine::GameObject* root = nullptr;
    engine::ui::Text* value = nullptr;
};
CurrencyCounter BuildCurrencyCounter(const std::string& name, engine::Transform* parent, const std::string& icon,
                                     float left, float top, float width, float height = 60.f);

}  // namespace game::widgets
