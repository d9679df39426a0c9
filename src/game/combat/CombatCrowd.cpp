#include "game/combat/CombatCrowd.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;
using STATE = EnemyController::STATE;

// The pass asks memory for the transform of the enemy this many places on while it does one.
constexpr std::size_t kPrefetchAhead = 8;

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// A fixed step a frame: neither the frame time nor the game speed changes how far a shot flies.
void Fly(engine::Transform* t, Vector3 direction, float speed) { t->Translate(direction * speed); }

}  // namespace

void CombatCrowd::OnDestroy() {
    // The members still here (the scene goes as a whole) keep their fields themselves from now on.
    enemies_.LetGo();
    shots_.LetGo();
    enemyShots_.LetGo();
}

void CombatCrowd::Update() {
    enemies_.CloseUp();
    shots_.CloseUp();
    enemyShots_.CloseUp();

    gm_ = GameManager::instance;
    turret_ = gm_ ? gm_->turretController.get() : nullptr;
    turretAt_ = turret_ ? XY(turret_->transform()->position()) : Vector2::Zero();
    deltaTime_ = engine::Time::deltaTime();
    time_ = engine::Time::time();

    // Members made during the pass are behind it and take their first step in the next frame, as
    // components made during the per-frame hooks do.
    const std::size_t enemies = enemies_.size();
    const std::size_t shots = shots_.size();
    std::size_t s = 0;
    for (std::size_t e = 0; e < enemies; ++e) {
        if (e + kPrefetchAhead < enemies)
            if (engine::Transform* ahead = enemies_[e + kPrefetchAhead].fields.transform) ahead->PrefetchPlacement();
        // The turret's shots made before this enemy take their step first.
        for (const int order = enemies_[e].order; s < shots && shots_[s].order < order; ++s)
            if (shots_[s].slot) StepShot(shots_[s].fields);
        if (enemies_[e].slot) StepEnemy(enemies_[e].fields);
    }
    for (; s < shots; ++s)
        if (shots_[s].slot) StepShot(shots_[s].fields);

    const std::size_t enemyShots = enemyShots_.size();
    for (std::size_t i = 0; i < enemyShots; ++i) {
        if (!enemyShots_[i].slot) continue;
        const EnemyProjectile::Hot& shot = enemyShots_[i].fields;
        if (shot.enabled && shot.started) Fly(shot.transform, shot.moveDirection, shot.moveSpeed);
    }
}

// An enemy's frame, by the game's state first and then by its own.
void CombatCrowd::StepEnemy(EnemyController::Hot& enemy) {
    if (!enemy.enabled || !enemy.started || !gm_) return;
    switch (gm_->currentState) {
        case GAME_STATE::HOME_MENU: return;
        case GAME_STATE::GAME_OVER: enemy.controller->Idle(); break;
        case GAME_STATE::WIN: enemy.controller->Idle(); return;
        case GAME_STATE::PLAYING:
        case GAME_STATE::PAUSING: break;
    }

    if (enemy.underHitEffect && enemy.controller->HeldByHitEffects()) return;
    switch (enemy.currentState) {
        case STATE::MOVE: {
            engine::Transform* t = enemy.transform;
            const Vector3 step = Vector3(enemy.moveDir.x, enemy.moveDir.y, 0.f) * (enemy.moveSpeed * deltaTime_ * 0.05f);
            const Vector3 position = t->position() + step;
            t->SetPosition(position);
            // The walking animation runs on until the first strike.
            if (enemy.hasTurret && turret_ && Vector2::Distance(XY(position), turretAt_) <= enemy.attackRange)
                enemy.currentState = STATE::ATTACK;
            break;
        }
        case STATE::ATTACK:
            if (time_ >= enemy.nextFire) enemy.controller->StartToAttack();
            break;
        case STATE::IDLE:
            if (gm_->currentState == GAME_STATE::PLAYING) enemy.controller->Resume();
            break;
        case STATE::DIE: break;
    }
}

void CombatCrowd::StepShot(TurretProjectile::Hot& shot) {
    if (!shot.enabled || !shot.started) return;
    if (shot.steering) shot.shot->Steer();
    Fly(shot.transform, shot.moveDirection, shot.moveSpeed);
}

std::size_t CombatCrowd::EnemyShotsInFlight() {
    std::size_t n = 0;
    enemyShots_.ForEach([&n](const EnemyProjectile::Hot& shot) {
        n += shot.enabled && !shot.shot->gameObject()->IsDestroying();
    });
    return n;
}

void CombatCrowd::RemoveEnemyShots() {
    // Leaving play changes only their flags; a destroyed one stays listed until it is gone.
    enemyShots_.ForEach([](const EnemyProjectile::Hot& shot) {
        if (shot.enabled && !shot.shot->gameObject()->IsDestroying()) shot.shot->Leave();
    });
}

}  // namespace game
