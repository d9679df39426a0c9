#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "game/progression/UpgradeItemModel.h"
#include "game/records/UpgradeCategory.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class UpgradeItem;

// One list of upgrade rows, a tab of the in-battle board or of the factory: what its load works on.
struct UpgradeRowList {
    std::vector<engine::Ref<UpgradeItem>>* rows = nullptr;  // all rows of the tab, by itemID
    const engine::Ref<UpgradeItem>* templateRow = nullptr;  // becomes row 0
    const engine::Template* copy = nullptr;                 // makes the rows after it
    engine::ui::RectTransform* root = nullptr;              // the container of the visible rows
    UpgradeItemModel::TYPE type = UpgradeItemModel::TYPE::ATK;
    std::int32_t unlockLevel = 0;  // sets 0 to this one are unlocked
    const char* what = "";         // names the list in log lines
};

// The load of a tab: the first time, one row per configured upgrade (the template row first, the
// others copies, each named after its upgrade); then every row shows its record, and only the rows
// of the unlocked sets stay in the container, as its last children, in the order of the sets and
// of the names inside them. Other children of the container (a panel above the rows) keep their
// place. A container with a RowStack is laid out again.
void LoadUpgradeRows(const UpgradeRowList& list);

// Every row shows its record of the data manager's list again.
void UpdateUpgradeRows(const std::vector<engine::Ref<UpgradeItem>>& rows, UpgradeItemModel::TYPE type);

// The rows a player can see in a tab's container, top to bottom.
std::vector<UpgradeItem*> VisibleUpgradeRows(const engine::ui::RectTransform* root);

// A tab's page at once: alpha 1 or 0 and both input switches to `shown`.
void ShowUpgradePage(engine::ui::CanvasGroup* page, bool shown);

// The four tabs of an upgrade list (the board's, the factory's), one per category: the fields of
// `View` that make one tab.
template <class View>
struct UpgradeTabFields {
    engine::Ref<engine::GameObject> View::*on;   // the tab's look while selected
    engine::Ref<engine::GameObject> View::*off;  // and while not
    engine::Ref<engine::ui::CanvasGroup> View::*page;
    engine::Ref<UpgradeItem> View::*templateRow;
    engine::Template View::*copy;
    engine::Ref<engine::ui::RectTransform> View::*root;
    std::vector<engine::Ref<UpgradeItem>> View::*rows;
};

// The tabs of `View` by category, in the categories' order.
template <class View>
using UpgradeTabs = UpgradeTabFields<View>[4];

template <class View>
const UpgradeTabFields<View>& TabOf(const UpgradeTabs<View>& tabs, UpgradeCategory category) {
    return tabs[static_cast<std::size_t>(category)];
}

// `selected`'s tab marked and its page shown, the other three unmarked and hidden.
template <class View>
void SelectUpgradeTab(View& view, const UpgradeTabs<View>& tabs, UpgradeCategory selected) {
    for (UpgradeCategory category : kUpgradeCategories) {
        const UpgradeTabFields<View>& t = TabOf(tabs, category);
        const bool on = category == selected;
        if (const auto& look = view.*t.on) look->SetActive(on);
        if (const auto& look = view.*t.off) look->SetActive(!on);
        ShowUpgradePage((view.*t.page).get(), on);
    }
}

// What the load of a tab works on.
template <class View>
UpgradeRowList UpgradeRowListOf(View& view, const UpgradeTabs<View>& tabs, UpgradeCategory category,
                                std::int32_t unlockLevel) {
    const UpgradeTabFields<View>& t = TabOf(tabs, category);
    UpgradeRowList list;
    list.rows = &(view.*t.rows);
    list.templateRow = &(view.*t.templateRow);
    list.copy = &(view.*t.copy);
    list.root = (view.*t.root).get();
    list.type = category;
    list.unlockLevel = unlockLevel;
    list.what = TabName(category);
    return list;
}

}  // namespace game
