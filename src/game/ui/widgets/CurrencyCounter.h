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

class CountUp;

// A currency on a dark pill: its icon at the left end, the amount beside it, counted to a new
// amount with the change floating beside it (ShowAmount).
struct CurrencyCounter {
    engine::GameObject* root = nullptr;
    engine::ui::Text* value = nullptr;
    CountUp* count = nullptr;
};
CurrencyCounter BuildCurrencyCounter(const std::string& name, engine::Transform* parent, const std::string& icon,
                                     float left, float top, float width, float height = 60.f);

}  // namespace game::widgets
