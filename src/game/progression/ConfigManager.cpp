/*
 * Loads the turret catalogue, then the locks, which are read with that catalogue at hand; the
 * fields change only after both files succeed.
 */
#include "game/progression/ConfigManager.h"

namespace game {

void ConfigManager::Load(const std::filesystem::path& configDir) {
    auto catalogue = std::make_shared<const TurretConfig>(TurretConfig::LoadFile(configDir / kTurretConfigFile));
    auto locks = std::make_shared<const TurretLockConfig>(
        TurretLockConfig::LoadFile(configDir / kTurretLockConfigFile, *catalogue));
    turretConfig = std::move(catalogue);
    turretLockConfig = std::move(locks);
}

}  // namespace game
