#pragma once
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/progression/UpgradeItemModel.h"
#include "game/records/CatalogueRows.h"

namespace game {

struct TurretConfig;

// The run-time upgrade rows, one list per category, parallel to the catalogue's arrays: row i
// of a list is entry i of the matching TurretConfig array.
class DataManager : public engine::Component {
public:
    std::vector<UpgradeItemModel> turretAttackUpgradeData;
    std::vector<UpgradeItemModel> turretHpUpgradeData;
    std::vector<UpgradeItemModel> turretCoinUpgradeData;
    std::vector<UpgradeItemModel> turretSatelliteUpgradeData;

    // The catalogue the lists are built from; set when the scene is built.
    std::shared_ptr<const TurretConfig> turretConfig;

    // Builds the four lists from the catalogue and the base levels saved under each row's nameID;
    // in-battle levels start at 0.
    void LoadTurretLevel();
    void InitData();
    // Every in-battle level back to 0; values and prices recomputed.
    void Refresh();

    // The list of a category.
    std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type) {
        return const_cast<std::vector<UpgradeItemModel>&>(std::as_const(*this).GetList(type));
    }
    const std::vector<UpgradeItemModel>& GetList(UpgradeItemModel::TYPE type) const {
        switch (type) {
            case UpgradeCategory::HP: return turretHpUpgradeData;
            case UpgradeCategory::COIN: return turretCoinUpgradeData;
            case UpgradeCategory::SATELLITE: return turretSatelliteUpgradeData;
            case UpgradeCategory::ATK: break;
        }
        return turretAttackUpgradeData;
    }

    // The current value of a row an effect reads by its position: what the turret, the enemies,
    // the allies and the battle bonus go by. A row the list does not have reads as 0; once the
    // lists are built the log says so, once for each row (the catalogue's reader refuses a
    // catalogue that short). Before they are built every row reads 0 and nothing is said: the
    // scene's start-up has not loaded them, or could not (and said why).
    double Value(CatalogueRow row) const {
        const std::vector<UpgradeItemModel>& list = GetList(row.category);
        return row.index < list.size() ? list[row.index].currentValue : Missing(row);
    }

private:
    double Missing(CatalogueRow row) const;

    bool built_ = false;  // LoadTurretLevel built the lists from a catalogue
    mutable std::set<std::pair<UpgradeCategory, std::size_t>> missingReported_;
};

}  // namespace game
