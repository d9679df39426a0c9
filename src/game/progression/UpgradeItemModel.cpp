/*
 * Works out the figures of one upgrade row and raises its levels. UpdateValue derives both values
 * and both prices from the catalogue entry at itemID, and the two Up methods change a level and
 * then call it, so the figures follow the levels. Code that sets a level directly has to call
 * UpdateValue itself, as DataManager::Refresh does.
 */
#include "game/progression/UpgradeItemModel.h"

#include <utility>

#include "engine/math/Numbers.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/progression/Common.h"
#include "game/records/TurretConfig.h"

namespace game {

UpgradeItemModel::UpgradeItemModel(std::shared_ptr<const TurretConfig> config, std::int32_t itemID_,
                                   std::string nameID_, TYPE type_, std::int32_t baseLevel_)
    : itemID(itemID_), nameID(std::move(nameID_)), type(type_), baseLevel(baseLevel_), config_(std::move(config)) {}

void UpgradeItemModel::UpdateValue() {
    // Without a configuration, with an unknown category or with an itemID outside the array, the
    // method returns early and the figures keep their previous contents.
    if (!config_) return;
    const bool attackCurve = type == TYPE::ATK;
    if (!attackCurve && type != TYPE::HP && type != TYPE::COIN && type != TYPE::SATELLITE) return;
    const auto& rows = config_->ArrayOf(type);
    if (itemID < 0 || static_cast<std::size_t>(itemID) >= rows.size()) return;
    const UpgradeItemData& d = rows[static_cast<std::size_t>(itemID)];

    // A saved level near the int32 edge must not overflow the sum of the two levels.
    const std::int32_t n = engine::SatAdd(baseLevel, inGameLevel);
    const std::int32_t next = engine::SatAdd(n, 1);
    if (attackCurve) {
        currentValue = Common::CalTurretAttackValue(d.startValue, d.levelUpBase, n, d.levelUpMulti);
        nextValue = Common::CalTurretAttackValue(d.startValue, d.levelUpBase, next, d.levelUpMulti);
        // Priced by inGameLevel alone, so permanent upgrades do not make battle upgrades dearer.
        // With start 10, base 5, multi 2 and level 3 the price is 10 + 15 + 6 * 2 = 37.
        upgradeCoin = Common::CalTurretAttackPrice(d.lvlupStartCoin, d.lvlupBaseCoinPrice, inGameLevel,
                                                   d.lvlupMultiCoinPrice);
        upgradeGold = Common::CalTurretAttackPrice(d.lvlupStartGold, d.lvlupBaseGoldPrice, baseLevel,
                                                   d.lvlupMultiGoldPrice);
    } else {
        currentValue = Common::CalTurretHpValue(d.startValue, d.levelUpBase, n, d.levelUpMulti);
        nextValue = Common::CalTurretHpValue(d.startValue, d.levelUpBase, next, d.levelUpMulti);
        // The same numbers on this curve give 10 + 15 + 3 * 2 = 31, because its quadratic part
        // runs one level behind.
        upgradeCoin = Common::CalTurretHpPrice(d.lvlupStartCoin, d.lvlupBaseCoinPrice, inGameLevel,
                                               d.lvlupMultiCoinPrice);
        upgradeGold = Common::CalTurretHpPrice(d.lvlupStartGold, d.lvlupBaseGoldPrice, baseLevel,
                                               d.lvlupMultiGoldPrice);
    }
}

void UpgradeItemModel::UpInGameLevel() {
    inGameLevel = engine::SatAdd(inGameLevel, 1);
    UpdateValue();
}

void UpgradeItemModel::UpBaseLevel() {
    baseLevel = engine::SatAdd(baseLevel, 1);
    // The same key that DataManager::LoadTurretLevel reads, so the level returns when the lists
    // are next built.
    engine::PlayerPrefs::SetInt(nameID, baseLevel);
    UpdateValue();
}

std::int32_t UpgradeItemModel::GetBaseLevel() const { return engine::PlayerPrefs::GetInt(nameID, 0); }

}  // namespace game
