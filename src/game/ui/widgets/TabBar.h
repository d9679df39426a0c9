#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Text;
}
}  // namespace engine

namespace game::widgets {

// One tab: a button whose selected and unselected looks are two child objects (one of them
// active at a time), with an icon and a caption above both.
struct Tab {
    engine::ui::Button* button = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    engine::ui::Text* label = nullptr;
};

struct TabSpec {
    std::string name;  // object name of the tab
    std::string icon;
    std::string labelKey;  // localisation key of the caption
};

// Tabs side by side filling a row of `width` x `height` at `left`/`top` of the parent; the
// first starts selected. Captions are LangLabels (RefreshLangLabels writes them).
std::vector<Tab> BuildTabBar(engine::Transform* parent, const std::vector<TabSpec>& tabs, float left, float top,
                             float width, float height);
// Shows `selected` as selected and the others as not.
void SelectTab(const std::vector<Tab>& tabs, std::size_t selected);

}  // namespace game::widgets
