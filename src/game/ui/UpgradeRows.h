#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/progression/UpgradeItemModel.h"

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

}  // namespace game
