#pragma once
#include <cstdint>

namespace game {

// The four categories of the upgrade catalogue, in the order the board and the factory list them:
// attack, hit points (the defence tab), COIN (the resource tab) and SATELLITE (the allies). An
// upgrade row knows its category as UpgradeItemModel::TYPE; the board's and the factory's tabs
// are the categories too.
enum class UpgradeCategory : std::int32_t { ATK = 0, HP = 1, COIN = 2, SATELLITE = 3 };

// Every category, in their order.
inline constexpr UpgradeCategory kUpgradeCategories[] = {UpgradeCategory::ATK, UpgradeCategory::HP,
                                                         UpgradeCategory::COIN, UpgradeCategory::SATELLITE};

// The name of a category's tab, in log lines and the automation dump: "attack", "defence",
// "resource", "allies".
constexpr const char* TabName(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::ATK: return "attack";
        case UpgradeCategory::HP: return "defence";
        case UpgradeCategory::COIN: return "resource";
        case UpgradeCategory::SATELLITE: return "allies";
    }
    return "?";
}

}  // namespace game
