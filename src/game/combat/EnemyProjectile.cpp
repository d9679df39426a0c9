/*
 * Carries an enemy's shot from launch to contact. The shot shares its flight fields with the
 * battle's crowd through hot_: Initial fills in direction and speed, the engine hooks keep the
 * flags current, and a trigger contact delivers the damage and takes the shot out of play.
 */
#include "game/combat/EnemyProjectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatCrowd.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// Null without a game manager or a crowd; callers then skip their work or count zero.
CombatCrowd* Crowd() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->crowd.get() : nullptr;
}
}  // namespace

// Needed at every firing, because a shot reused from the pool still holds its last flight's
// values; the shooter sets enemyID separately.
void EnemyProjectile::Initial(engine::Vector3 direction, float speed, float mAttack) {
    hot_->moveDirection = direction;
    hot_->moveSpeed = speed;
    attack = mAttack;
}

void EnemyProjectile::Awake() {
    hot_->transform = transform();
    hot_->shot = this;
    if (CombatCrowd* crowd = Crowd()) crowd->Join(*this);
}

void EnemyProjectile::Start() { hot_->started = true; }
void EnemyProjectile::OnEnable() { hot_->enabled = true; }
void EnemyProjectile::OnDisable() { hot_->enabled = false; }

void EnemyProjectile::OnDestroy() { hot_.Leave(); }

void EnemyProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other->CompareTag("Tower")) return;
    if (auto* turret = other->GetComponentInParent<TurretController>()) {
        turret->Damage(attack, enemyID);  // ignored by the turret itself once the battle is over
        // HP is read after the damage, so the blow that brings the turret to 0 shows no effect.
        if (turret->HP > 0.f && projectileFx) engine::ObjectPool::Spawn(*projectileFx, transform()->position(), 0.f);
    }
    // Any "Tower" collider uses the shot up, even one with no turret controller above it.
    Leave();
}

void EnemyProjectile::Leave() {
    if (engine::ObjectPool::IsSpawned(gameObject()))
        engine::ObjectPool::Despawn(gameObject());
    else
        engine::Destroy(gameObject());
}

void EnemyProjectile::DestroyAll() {
    if (CombatCrowd* crowd = Crowd()) crowd->RemoveEnemyShots();
}

std::size_t EnemyProjectile::LiveCount() {
    CombatCrowd* crowd = Crowd();
    return crowd ? crowd->EnemyShotsInFlight() : 0;
}

}  // namespace game
