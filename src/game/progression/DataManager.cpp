/*
 * Builds the upgrade lists from the catalogue and the saved levels, resets their in-battle part,
 * and answers for rows a list lacks. LoadTurretLevel has to run before the lists hold anything;
 * Refresh then reworks the same rows in place and leaves their base levels alone.
 */
#include "game/progression/DataManager.h"

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/records/TurretConfig.h"

namespace game {

void DataManager::LoadTurretLevel() {
    // Cleared first, so a repeated load does not double the rows.
    for (UpgradeCategory type : kUpgradeCategories) GetList(type).clear();

    if (!turretConfig) {
        engine::Debug::LogError("[DataManager] no turret configuration: the upgrade lists stay empty");
        return;
    }

    for (UpgradeCategory type : kUpgradeCategories) {
        const auto& rows = turretConfig->ArrayOf(type);
        auto& list = GetList(type);
        list.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A saved level comes back within what the formulas take (a damaged store says so).
            const std::int32_t baseLevel = engine::PlayerPrefs::GetIntInRange(rows[i].nameID, 0, TurretConfig::kMaxLevel);
            // The position i becomes the model's itemID, by which UpdateValue finds its catalogue
            // entry again; skipping or reordering rows here would break that link.
            UpgradeItemModel model(turretConfig, static_cast<std::int32_t>(i), rows[i].nameID, type, baseLevel);
            model.UpdateValue();
            list.push_back(std::move(model));
        }
    }
    built_ = true;
}

void DataManager::InitData() { LoadTurretLevel(); }

void DataManager::Refresh() {
    for (UpgradeCategory type : kUpgradeCategories) {
        for (UpgradeItemModel& model : GetList(type)) {
            model.inGameLevel = 0;
            model.UpdateValue();
        }
    }
}

double DataManager::Missing(CatalogueRow row) const {
    const std::vector<UpgradeItemModel>& list = GetList(row.category);
    // built_ is tested first, so an early read does not use up the row's single report.
    if (built_ && missingReported_.emplace(row.category, row.index).second)
        engine::Debug::LogError("[DataManager] the {} list has {} rows, row {} is missing: it reads 0",
                                TabName(row.category), list.size(), row.index);
    return 0.0;
}

}  // namespace game
