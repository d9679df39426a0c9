#pragma once
#include <string>

#include "engine/scene/Template.h"
#include "game/ui/UpgradeItem.h"

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game::widgets {

// A tab's page of upgrade rows: a list that scrolls up and down, whose container stacks its
// children from the top (RowStack), with the tab's template row in it. `copy` makes more rows
// like the template, for the rows after it.
struct UpgradePage {
    engine::ui::CanvasGroup* page = nullptr;
    engine::ui::RectTransform* content = nullptr;
    UpgradeItem* templateRow = nullptr;
    engine::Template copy;
};
UpgradePage BuildUpgradePage(const std::string& name, engine::Transform* parent, UpgradeItem::TYPE type,
                             const std::string& icon, float left, float top, float width, float height);

// One figure of a summary bar: an icon and the value on a pill, 212 x 50.
engine::ui::Text* BuildStatChip(const std::string& name, engine::Transform* parent, const std::string& icon, float left,
                                float top);

}  // namespace game::widgets
