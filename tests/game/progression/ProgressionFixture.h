#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/records/TurretConfig.h"

namespace game::testing {

// The curve of the worked examples: value 10 + 2 per level + 0.5 quadratic; prices 100, 20, 5.
inline UpgradeItemData WorkedRow(std::string nameID) {
    UpgradeItemData d;
    d.nameID = std::move(nameID);
    d.startValue = 10;
    d.levelUpBase = 2;
    d.levelUpMulti = 0.5;
    d.maxValue = 100;
    d.lvlupStartCoin = d.lvlupStartGold = 100;
    d.lvlupBaseCoinPrice = d.lvlupBaseGoldPrice = 20;
    d.lvlupMultiCoinPrice = d.lvlupMultiGoldPrice = 5;
    return d;
}

// A catalogue with the fewest rows each category may have. Row 0 of every category follows the
// worked curve; the other rows differ from it and from each other, so a row read at the wrong
// position shows.
inline std::shared_ptr<const TurretConfig> SmallCatalogue() {
    auto config = std::make_shared<TurretConfig>();
    auto fill = [](std::vector<UpgradeItemData>& rows, const std::string& prefix, std::size_t count) {
        rows.push_back(WorkedRow(prefix + "0"));
        for (std::size_t i = 1; i < count; ++i) {
            UpgradeItemData d;
            d.nameID = prefix + std::to_string(i);
            d.startValue = static_cast<double>(i);
            d.levelUpBase = 0.25;
            d.lvlupStartCoin = static_cast<std::int32_t>(10 * i);
            d.lvlupStartGold = static_cast<std::int32_t>(1000 * i);
            d.lvlupBaseGoldPrice = 7;
            rows.push_back(d);
        }
    };
    fill(config->ATK, "ATK_", TurretConfig::kMinAtkRows);
    fill(config->HP, "HP_", TurretConfig::kMinHpRows);
    fill(config->COIN, "COIN_", TurretConfig::kMinCoinRows);
    fill(config->SATELLITE, "SAT_", TurretConfig::kMinSatelliteRows);
    return config;
}

// One launch of the battle scene's managers as the scene wires them: a game manager (created,
// not yet started) reaching a configuration manager and a data manager, over the saved-settings
// store `prefs`.
class Managers {
public:
    Managers(engine::SettingsStore& prefs, std::shared_ptr<const TurretConfig> catalogue) {
        engine::PlayerPrefs::Use(&prefs);
        engine_ = std::make_unique<engine::Engine>();
        config = engine::CreateGameObject("ConfigManager")->AddComponent<ConfigManager>();
        config->turretConfig = std::move(catalogue);
        data = engine::CreateGameObject("DataManager")->AddComponent<DataManager>();
        data->turretConfig = config->turretConfig;
        gm = engine::CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->configManager = config;
        gm->dataManager = data;
    }
    ~Managers() {
        engine_.reset();
        engine::PlayerPrefs::Use(nullptr);
    }

    ConfigManager* config = nullptr;
    DataManager* data = nullptr;
    GameManager* gm = nullptr;

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game::testing
