#pragma once
#include "engine/scene/Component.h"

namespace game {

// The one turret in the middle of the map.
class TurretController : public engine::Component {
public:
    // Refills hit points, shield, attack, rate and range from the upgrade rows. The figures and
    // the fighting come with the turret itself.
    void LoadTurretConfig() {}
    // Kills every enemy close around the turret (on a revive).
    void RemoveAllEnemiesInRange() {}
};

}  // namespace game
