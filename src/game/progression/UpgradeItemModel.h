#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/records/UpgradeCategory.h"

namespace game {

struct TurretConfig;

// One upgrade row at run time: a permanent base level (bought with gold, saved under nameID) and
// an in-battle level (bought with battle coin, back to 0 at home), with the value and prices
// they give. The value follows the sum of both levels; each price follows its own level.
class UpgradeItemModel {
public:
    using TYPE = UpgradeCategory;

    std::int32_t itemID = 0;      // index of the row in its category's configuration array
    std::string nameID;
    TYPE type = TYPE::ATK;
    std::int32_t baseLevel = 0;
    std::int32_t inGameLevel = 0;
    double currentValue = 0.0;    // at baseLevel + inGameLevel
    double nextValue = 0.0;       // at one level more
    std::int32_t upgradeGold = 0; // price of the next base level
    std::int32_t upgradeCoin = 0; // price of the next in-battle level

    UpgradeItemModel() = default;
    // A row of `config`; call UpdateValue() to fill the figures.
    UpgradeItemModel(std::shared_ptr<const TurretConfig> config, std::int32_t itemID, std::string nameID,
                     TYPE type, std::int32_t baseLevel);

    void UpdateValue();
    void UpInGameLevel();
    // Also writes the new level under nameID in the saved settings.
    void UpBaseLevel();
    // The level saved under nameID, 0 when absent.
    std::int32_t GetBaseLevel() const;

private:
    // The configuration the row was built from; read-only, shared with the scene's ConfigManager.
    std::shared_ptr<const TurretConfig> config_;
};

}  // namespace game
