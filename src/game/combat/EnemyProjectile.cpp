#include "game/combat/EnemyProjectile.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/combat/TurretController.h"

namespace game {

namespace {
struct LiveShots {
    std::vector<EnemyProjectile*> shots;
};
}  // namespace

std::vector<EnemyProjectile*>& EnemyProjectile::live() { return engine::Context::Current().Get<LiveShots>().shots; }

EnemyProjectile::~EnemyProjectile() { Unlist(); }

void EnemyProjectile::Initial(engine::Vector3 direction, float speed, float mAttack) {
    moveDirection = direction;
    moveSpeed = speed;
    attack = mAttack;
}

void EnemyProjectile::Awake() {
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

// A fixed step a frame, as the turret's shots.
void EnemyProjectile::Update() { transform()->Translate(moveDirection * moveSpeed); }

void EnemyProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other->CompareTag("Tower")) return;
    if (auto* turret = other->GetComponentInParent<TurretController>()) {
        turret->Damage(attack, enemyID);  // ignored by the turret itself once the battle is over
        if (turret->HP > 0.f && projectileFx) engine::ObjectPool::Spawn(*projectileFx, transform()->position(), 0.f);
    }
    engine::Destroy(gameObject());
}

void EnemyProjectile::DestroyAll() {
    // Destroy only marks the object; the list changes when the shots are deleted.
    for (EnemyProjectile* shot : live())
        if (!shot->gameObject()->IsDestroying()) engine::Destroy(shot->gameObject());
}

std::size_t EnemyProjectile::LiveCount() {
    return static_cast<std::size_t>(std::count_if(live().begin(), live().end(), [](const EnemyProjectile* shot) {
        return !shot->gameObject()->IsDestroying();
    }));
}

void EnemyProjectile::Unlist() {
    auto it = std::find(live().begin(), live().end(), this);
    if (it != live().end()) live().erase(it);
}

}  // namespace game
