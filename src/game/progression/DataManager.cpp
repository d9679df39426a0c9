#include "game/progression/DataManager.h"

#include <memory>

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/records/TurretConfig.h"

namespace game {

namespace {

using TYPE = UpgradeItemModel::TYPE;
constexpr TYPE kCategories[] = {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE};

}  // namespace

void DataManager::LoadTurretLevel() {
    for (TYPE type : kCategories) GetList(type).clear();

    const GameManager* gm = GameManager::instance;
    const ConfigManager* configManager = gm ? gm->configManager.get() : nullptr;
    std::shared_ptr<const TurretConfig> config = configManager ? configManager->turretConfig : nullptr;
    if (!config) {
        engine::Debug::LogError("[DataManager] no turret configuration: the upgrade lists stay empty");
        return;
    }

    for (TYPE type : kCategories) {
        const auto& rows = config->ArrayOf(type);
        auto& list = GetList(type);
        list.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A saved level comes back within what the formulas take (a damaged store says so).
            const std::int32_t baseLevel = engine::PlayerPrefs::GetIntInRange(rows[i].nameID, 0, TurretConfig::kMaxLevel);
            UpgradeItemModel model(config, static_cast<std::int32_t>(i), rows[i].nameID, type, baseLevel);
            model.UpdateValue();
            list.push_back(std::move(model));
        }
    }
}

void DataManager::InitData() { LoadTurretLevel(); }

void DataManager::Refresh() {
    for (TYPE type : kCategories) {
        for (UpgradeItemModel& model : GetList(type)) {
            model.inGameLevel = 0;
            model.UpdateValue();
        }
    }
}

std::vector<UpgradeItemModel>& DataManager::GetList(UpgradeItemModel::TYPE type) {
    return const_cast<std::vector<UpgradeItemModel>&>(std::as_const(*this).GetList(type));
}

const std::vector<UpgradeItemModel>& DataManager::GetList(UpgradeItemModel::TYPE type) const {
    switch (type) {
        case TYPE::HP: return turretHpUpgradeData;
        case TYPE::COIN: return turretCoinUpgradeData;
        case TYPE::SATELLITE: return turretSatelliteUpgradeData;
        case TYPE::ATK: break;
    }
    return turretAttackUpgradeData;
}

}  // namespace game
