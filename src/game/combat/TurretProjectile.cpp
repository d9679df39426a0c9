#include "game/combat/TurretProjectile.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/core/Context.h"
#include "engine/math/Numbers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/text/LocalizationManager.h"
#include "game/combat/CombatCrowd.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/EnemyController.h"
#include "game/core/FloatingText.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"

namespace game {

namespace {

// A row of the attack list that acts on a hit.
float AttackRow(CatalogueRow row) {
    const GameManager* gm = GameManager::instance;
    return gm && gm->dataManager ? static_cast<float>(gm->dataManager->Value(row)) : 0.f;
}

// The chance test of a hit's own effects. A chance of 0, where every one of these rows starts,
// draws no number: a battle without them plays on the same random numbers as before they acted.
bool Rolls(float chance) { return chance > 0.f && engine::Chance(chance); }

// The enemies near a bounce, shared by every shot of the engine (the frame is one thread); grown
// when a query fills it, never shrunk.
struct Nearby {
    std::vector<engine::Collider2D*> buffer = std::vector<engine::Collider2D*>(64);
};
std::vector<engine::Collider2D*>& NearbyBuffer() { return engine::Context::Current().Get<Nearby>().buffer; }

}  // namespace

void TurretProjectile::Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit) {
    hot_->moveDirection = direction;
    hot_->moveSpeed = speed;
    attack = mAttack;
    isCrit = mIsCrit;
    bounceTarget_ = nullptr;
    hot_->steering = false;
    bouncesLeft_ = -1;
    bounceDamage_ = 0.f;
    hit_.clear();
}

void TurretProjectile::Awake() {
    hot_->transform = transform();
    hot_->shot = this;
    if (const GameManager* gm = GameManager::instance; gm && gm->crowd) gm->crowd->Join(*this);
}

void TurretProjectile::Start() { hot_->started = true; }
void TurretProjectile::OnEnable() { hot_->enabled = true; }

void TurretProjectile::OnDisable() {
    hot_->enabled = false;
    bounceTarget_ = nullptr;
    hot_->steering = false;
    hit_.clear();
}

void TurretProjectile::OnDestroy() { hot_.Leave(); }

void TurretProjectile::Steer() {
    const EnemyController* target = bounceTarget_.get();
    if (!target) {
        hot_->steering = false;
    } else if (target->currentState() == EnemyController::STATE::DIE) {
        bounceTarget_ = nullptr;
        hot_->steering = false;
    } else {
        TurnTo(target->transform()->position());
    }
}

void TurretProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other->CompareTag("Enemy")) {
        auto* enemy = other->GetComponentInParent<EnemyController>();
        if (enemy && HasHit(enemy)) return;  // a bouncing shot passes the enemies it has hurt
        if (enemy) {
            const bool living = enemy->currentState() != EnemyController::STATE::DIE;
            enemy->Damage(attack);
            // A killing hit shows the enemy's own death effect instead.
            if (enemy->HP > 0.f && projectileFx) engine::ObjectPool::Spawn(*projectileFx, transform()->position(), 0.f);
            if (isCrit && GameManager::instance)
                GameManager::instance->SpawnEffectTxt(engine::LocalizationManager::GetText("LAB_CRIT_PER"),
                                                      FloatingText::TYPE::CRIT, enemy->transform()->position());
            if (living) {
                HitEffects(*enemy);
                if (BounceFrom(*enemy)) return;
            }
        }
        engine::ObjectPool::Despawn(gameObject());  // one enemy per shot, unless it bounces
    } else if (other->CompareTag("OutMap")) {
        engine::ObjectPool::Despawn(gameObject());
    }
}

// Tested after everything the hit did before these effects existed, so that their numbers are
// drawn after the hit's own.
void TurretProjectile::HitEffects(EnemyController& enemy) {
    if (enemy.currentState() == EnemyController::STATE::DIE) return;  // the hit was deadly anyway
    if (!enemy.isBoss && Rolls(AttackRow(Rows::DEAD_HIT_CHANCE))) {
        enemy.DeadHit();
        return;
    }
    if (Rolls(AttackRow(Rows::STUN_CHANCE))) enemy.Stun(AttackRow(Rows::STUN_TIME));
    if (Rolls(AttackRow(Rows::KNOCK_BACK_CHANCE))) enemy.KnockBack(EnemyController::KNOCK_BACK_DISTANCE);
}

bool TurretProjectile::BounceFrom(EnemyController& from) {
    if (bouncesLeft_ < 0) {  // the shot's first hit decides whether it bounces at all
        bouncesLeft_ = 0;
        if (Rolls(AttackRow(Rows::BOUNCE_CHANCE))) {
            bouncesLeft_ = std::max(0, engine::RoundToInt(AttackRow(Rows::BOUNCE_TARGET)));
            bounceDamage_ = attack * AttackRow(Rows::BOUNCE_PER);
        }
    }
    if (bouncesLeft_ == 0) return false;
    hit_.emplace_back(&from);

    EnemyController* next = NearestNotHit(from.transform()->position().XY());
    if (!next) return false;

    --bouncesLeft_;
    attack = bounceDamage_;
    isCrit = false;  // the critical label shows once, at the first hit
    bounceTarget_ = next;
    hot_->steering = true;
    TurnTo(next->transform()->position());
    return true;
}

// The search widens in steps: in a crowd the first, small circle already holds the nearest, and
// a query over the whole reach would bring back hundreds. An enemy found in a circle of radius r
// whose centre lies within r is the nearest of all: any enemy the query missed lies further.
EnemyController* TurretProjectile::NearestNotHit(engine::Vector2 centre) const {
    std::vector<engine::Collider2D*>& nearby = NearbyBuffer();
    for (const float radius : {BOUNCE_REACH * 0.1f, BOUNCE_REACH * 0.4f, BOUNCE_REACH}) {
        int found = 0;
        for (;;) {
            found = engine::Physics2D::OverlapCircleNonAlloc(centre, radius, nearby,
                                                             static_cast<int>(CombatLayers::Mask(CombatLayers::Enemy)));
            if (found < static_cast<int>(nearby.size())) break;
            nearby.resize(nearby.size() * 2);  // full: there may be more
        }
        EnemyController* next = nullptr;
        float nearest = std::numeric_limits<float>::infinity();
        for (int i = 0; i < found; ++i) {
            engine::Collider2D* collider = nearby[static_cast<std::size_t>(i)];
            const float distance = engine::Vector2::Distance(collider->transform()->position().XY(), centre);
            if (distance >= nearest) continue;  // only one nearer than the best so far is looked into
            auto* candidate = collider->GetComponentInParent<EnemyController>();
            if (!candidate || candidate->currentState() == EnemyController::STATE::DIE || HasHit(candidate)) continue;
            nearest = distance;
            next = candidate;
        }
        if (next && (nearest <= radius || radius == BOUNCE_REACH)) return next;
    }
    return nullptr;
}

bool TurretProjectile::HasHit(const EnemyController* enemy) const {
    return std::any_of(hit_.begin(), hit_.end(), [enemy](const auto& ref) { return ref.get() == enemy; });
}

void TurretProjectile::TurnTo(engine::Vector3 target) {
    engine::Vector3 direction = (target - transform()->position()).Normalized();
    direction.z = 0.f;
    transform()->SetRight(direction);
    hot_->moveDirection = direction;
}

}  // namespace game
