#pragma once
#include <cstdint>

namespace game {

// The four categories of the upgrade catalogue, in the order the board and the factory list
// them: attack, hit points (the defence tab), COIN (the resource tab) and SATELLITE (the allies).
// An upgrade row knows its category as UpgradeItemModel::TYPE.
enum class UpgradeCategory : std::int32_t { ATK = 0, HP = 1, COIN = 2, SATELLITE = 3 };

}  // namespace game
