#pragma once
#include <cstddef>

#include "game/records/UpgradeCategory.h"

namespace game {

// A row of the upgrade catalogue that an effect reads by its fixed position: the turret, the
// enemies, the allies and the battle bonus read these and no others. Each is named after the
// nameID the shipped catalogue gives that position.
struct CatalogueRow {
    UpgradeCategory category;
    std::size_t index;
};

namespace Rows {
// The attack list.
inline constexpr CatalogueRow ATK{UpgradeCategory::ATK, 0};                  // damage of a shot
inline constexpr CatalogueRow ATK_RANGE{UpgradeCategory::ATK, 1};            // range, in range units
inline constexpr CatalogueRow ATK_SPEED{UpgradeCategory::ATK, 2};            // shots a second
inline constexpr CatalogueRow DOUBLE_SHOT_CHANCE{UpgradeCategory::ATK, 3};
inline constexpr CatalogueRow DOUBLE_SHOT_PER{UpgradeCategory::ATK, 4};
inline constexpr CatalogueRow MULTI_SHOT_CHANCE{UpgradeCategory::ATK, 5};
inline constexpr CatalogueRow MULTI_SHOT_TARGET{UpgradeCategory::ATK, 6};
inline constexpr CatalogueRow CRIT_CHANCE{UpgradeCategory::ATK, 7};
inline constexpr CatalogueRow CRIT_PER{UpgradeCategory::ATK, 8};
inline constexpr CatalogueRow BOUNCE_CHANCE{UpgradeCategory::ATK, 9};
inline constexpr CatalogueRow BOUNCE_PER{UpgradeCategory::ATK, 10};
inline constexpr CatalogueRow BOUNCE_TARGET{UpgradeCategory::ATK, 11};
inline constexpr CatalogueRow RANGER_BONUS{UpgradeCategory::ATK, 12};        // close-range bonus
inline constexpr CatalogueRow STUN_CHANCE{UpgradeCategory::ATK, 13};
inline constexpr CatalogueRow STUN_TIME{UpgradeCategory::ATK, 14};
inline constexpr CatalogueRow SLOW_CHANCE{UpgradeCategory::ATK, 15};
inline constexpr CatalogueRow SLOW_PER{UpgradeCategory::ATK, 16};
inline constexpr CatalogueRow KNOCK_BACK_CHANCE{UpgradeCategory::ATK, 17};
inline constexpr CatalogueRow DEAD_HIT_CHANCE{UpgradeCategory::ATK, 18};
// The hit-point list (the defence tab).
inline constexpr CatalogueRow HP{UpgradeCategory::HP, 0};
inline constexpr CatalogueRow REGEN{UpgradeCategory::HP, 1};
inline constexpr CatalogueRow DAMAGE_RESISTANCE{UpgradeCategory::HP, 2};
inline constexpr CatalogueRow DODGE{UpgradeCategory::HP, 3};
inline constexpr CatalogueRow DAMAGE_RETURN_CHANCE{UpgradeCategory::HP, 4};
inline constexpr CatalogueRow DAMAGE_RETURN_PER{UpgradeCategory::HP, 5};
inline constexpr CatalogueRow LIFE_LEAK{UpgradeCategory::HP, 6};
inline constexpr CatalogueRow SHIELD{UpgradeCategory::HP, 7};
inline constexpr CatalogueRow SHIELD_CD{UpgradeCategory::HP, 8};
// The resource list: the battle bonus's rates.
inline constexpr CatalogueRow COIN_PER_WAVE{UpgradeCategory::COIN, 0};
inline constexpr CatalogueRow COIN_PER_50_KILL{UpgradeCategory::COIN, 1};   // gems
inline constexpr CatalogueRow GOLD_PER_100_KILL{UpgradeCategory::COIN, 2};  // battle coin
inline constexpr CatalogueRow BOSS_GOLD{UpgradeCategory::COIN, 3};          // battle coin
// The ally list.
inline constexpr CatalogueRow SATELLITE_COUNT{UpgradeCategory::SATELLITE, 0};
inline constexpr CatalogueRow SATELLITE_DAMAGE{UpgradeCategory::SATELLITE, 1};
inline constexpr CatalogueRow SATELLITE_STUN_TIME{UpgradeCategory::SATELLITE, 2};
}  // namespace Rows

}  // namespace game
