#include "game/combat/TurretProjectile.h"

#include "engine/physics/Collider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/text/LocalizationManager.h"
#include "game/combat/EnemyController.h"
#include "game/core/FloatingText.h"
#include "game/core/GameManager.h"

namespace game {

void TurretProjectile::Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit) {
    moveDirection = direction;
    moveSpeed = speed;
    attack = mAttack;
    isCrit = mIsCrit;
}

// A fixed step a frame: neither the frame time nor the game speed changes how far a shot flies.
void TurretProjectile::Update() { transform()->Translate(moveDirection * moveSpeed); }

void TurretProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->CompareTag("Enemy")) {
        if (auto* enemy = other->GetComponentInParent<EnemyController>()) {
            enemy->Damage(attack);
            // A killing hit shows the enemy's own death effect instead.
            if (enemy->HP > 0.f && projectileFx) engine::ObjectPool::Spawn(*projectileFx, transform()->position(), 0.f);
            if (isCrit && GameManager::instance)
                GameManager::instance->SpawnEffectTxt(engine::LocalizationManager::GetText("LAB_CRIT_PER"),
                                                      FloatingText::TYPE::CRIT, enemy->transform()->position());
        }
        engine::ObjectPool::Despawn(gameObject());  // one enemy per shot
    } else if (other->CompareTag("OutMap")) {
        engine::ObjectPool::Despawn(gameObject());
    }
}

}  // namespace game
