#pragma once
#include <cstddef>

#include "engine/scene/Component.h"
#include "game/combat/CrowdList.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/TurretProjectile.h"

namespace game {

class GameManager;
class TurretController;

// The battle's movers and their frame: the enemies, the turret's shots and the enemies' shots
// keep the fields their frame reads and writes (where they head, how fast, their state, when
// they may strike) in arrays here, and one pass a frame over those arrays does what each one's
// own per-frame hook would have done, in the same order: enemies and turret shots by the order
// they were made (a bouncing shot reads its target where that has walked to so far), the enemies'
// shots after them (they read nothing of the others). The rare turns of the rules (a strike, a
// resume, standing idle, a stun or a push) go to the components' own operations.
//
// It is made after every other component of the battle scene with a per-frame hook, so that the
// pass runs where the enemies' hooks ran: after the turret, its barrel and the views, which read
// the enemies where the last frame left them.
class CombatCrowd final : public engine::Component {
public:
    void Update() override;
    // The lists drop their members: those that stay keep their fields themselves.
    void OnDestroy() override;

    // Members join when they are made (Awake) and leave when they are gone (OnDestroy, through
    // their slots).
    void Join(EnemyController& enemy) { enemies_.Join(enemy.hot_, enemy.GetInstanceID()); }
    void Join(TurretProjectile& shot) { shots_.Join(shot.hot_, shot.GetInstanceID()); }
    void Join(EnemyProjectile& shot) { enemyShots_.Join(shot.hot_, shot.GetInstanceID()); }

    // Enemy shots out of the pool and not being destroyed.
    std::size_t EnemyShotsInFlight();
    // Every enemy shot in flight leaves play (EnemyProjectile::DestroyAll).
    void RemoveEnemyShots();

    // Members listed now: enemies, turret shots and enemy shots made and not yet gone.
    std::size_t enemyCount() const { return enemies_.members(); }
    std::size_t turretShotCount() const { return shots_.members(); }
    std::size_t enemyShotCount() const { return enemyShots_.members(); }

private:
    void StepEnemy(EnemyController::Hot& enemy);
    static void StepShot(TurretProjectile::Hot& shot);

    CrowdList<EnemyController::Hot> enemies_;
    CrowdList<TurretProjectile::Hot> shots_;
    CrowdList<EnemyProjectile::Hot> enemyShots_;

    // What the pass reads once for all.
    const GameManager* gm_ = nullptr;
    const TurretController* turret_ = nullptr;
    engine::Vector2 turretAt_{};
    float deltaTime_ = 0.f;
    float time_ = 0.f;
};

}  // namespace game
