#pragma once
#include <filesystem>
#include <memory>

#include "engine/scene/Component.h"
#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"

namespace game {

struct EnemyConfig;
struct EnemyCommonConfig;

// The battle scene's authored records, reached as GameManager::instance->configManager. The
// records are read-only and shared with whatever reads them (the upgrade models, the turret).
class ConfigManager : public engine::Component {
public:
    static constexpr const char* kTurretConfigFile = "turret_config.json";
    static constexpr const char* kTurretLockConfigFile = "turret_lock_config.json";
    static constexpr const char* kEnemyConfigFile = "enemy_config.json";
    static constexpr const char* kEnemyCommonConfigFile = "enemy_common_config.json";

    std::shared_ptr<const EnemyConfig> enemyConfig;
    std::shared_ptr<const EnemyCommonConfig> enemyCommonConfig;
    std::shared_ptr<const TurretConfig> turretConfig;
    std::shared_ptr<const TurretLockConfig> turretLockConfig;

    // Reads turret_config.json, turret_lock_config.json, enemy_config.json and
    // enemy_common_config.json from `configDir`, in this order. Throws
    // engine::JsonError naming the file, the row and the field of the first fault; on a throw
    // nothing here changes.
    void Load(const std::filesystem::path& configDir);
};

}  // namespace game
