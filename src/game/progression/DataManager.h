#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/progression/UpgradeItemModel.h"

namespace game {

// The run-time upgrade rows, one list per category, parallel to the catalogue's arrays: row i
// of a list is entry i of the matching TurretConfig array.
class DataManager : public engine::Component {
public:
    std::vector<UpgradeItemModel> turretAttackUpgradeData;
    std::vector<UpgradeItemModel> turretHpUpgradeData;
    std::vector<UpgradeItemModel> turretCoinUpgradeData;
    std::vector<UpgradeItemModel> turretSatelliteUpgradeData;

    // Builds the four lists from GameManager::instance->configManager's catalogue and the base
    // levels saved under each row's nameID; in-battle levels start at 0.
    void LoadTurretLevel();
    void InitData();
    // Every in-battle level back to 0; values and prices recomputed.
    void Refresh();

    // The list of a category.
    std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type);
    const std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type) const;
};

}  // namespace game
