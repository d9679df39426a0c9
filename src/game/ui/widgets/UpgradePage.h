#pragma once
#include <string>

#include "engine/scene/Ref.h"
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

// Where a tab's page sits: `left`/`top` in from the parent's top-left corner.
struct PageRect {
    float left, top, width, height;
};

// A tab's page of upgrade rows: a list that scrolls up and down (rows scrolled out of it neither
// show nor take taps), whose container `root` stacks its children from the top (RowStack), with
// the tab's template row in it. `copy` makes more rows like the template, for the rows after it.
void BuildUpgradePage(const std::string& name, engine::Transform* parent, UpgradeItem::TYPE type,
                      const std::string& icon, PageRect rect, engine::Ref<engine::ui::CanvasGroup>& page,
                      engine::Ref<engine::ui::RectTransform>& root, engine::Ref<UpgradeItem>& templateRow,
                      engine::Template& copy);

// One figure of a summary bar: an icon and the value on a pill, `width` x 50 (212: three to a
// bar, 166: four).
engine::ui::Text* BuildStatChip(const std::string& name, engine::Transform* parent, const std::string& icon, float left,
                                float top, float width = 212.f);

}  // namespace game::widgets
