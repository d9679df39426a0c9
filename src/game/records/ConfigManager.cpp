/*
 * Reads the battle scene's four record files into local records and publishes them to the
 * component's fields together at the end.
 */
#include "game/records/ConfigManager.h"

#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"

namespace game {

void ConfigManager::Load(const std::filesystem::path& configDir) {
    auto catalogue = std::make_shared<const TurretConfig>(TurretConfig::LoadFile(configDir / kTurretConfigFile));
    auto locks = std::make_shared<const TurretLockConfig>(
        TurretLockConfig::LoadFile(configDir / kTurretLockConfigFile, *catalogue));
    auto enemies = std::make_shared<const EnemyConfig>(EnemyConfig::LoadFile(configDir / kEnemyConfigFile));
    auto growth =
        std::make_shared<const EnemyCommonConfig>(EnemyCommonConfig::LoadFile(configDir / kEnemyCommonConfigFile));
    // Moving a shared_ptr cannot throw, so nothing can fail from here on. A fault in any file,
    // even the last, therefore leaves the previous four records in place.
    enemyConfig = std::move(enemies);
    enemyCommonConfig = std::move(growth);
    turretConfig = std::move(catalogue);
    turretLockConfig = std::move(locks);
}

}  // namespace game
