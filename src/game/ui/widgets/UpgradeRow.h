#pragma once
#include <string>

#include "game/ui/UpgradeItem.h"

namespace engine {
class Transform;
}

namespace game::widgets {

inline constexpr float kUpgradeRowHeight = 100.f;

// An upgrade row on a cream card, `width` wide: the upgrade's icon in a slot, its name, its value
// now and after the next level, and the buy button with the price and the currency's icon (coin
// for in-battle rows, gold for the factory). The buy button is bound to ProcessUpgradeItem.
UpgradeItem* BuildUpgradeRow(const std::string& name, engine::Transform* parent, UpgradeItem::TYPE type,
                             const std::string& icon, float width);

}  // namespace game::widgets
