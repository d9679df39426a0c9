#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/combat/CrowdList.h"

namespace engine {
class Template;
class Transform;
}

namespace game {

class EnemyController;

// The turret's shot. It flies straight on by a fixed step every frame, hurts the first enemy it
// touches and goes back to the object pool; a border of the map also sends it back. A hit may
// stun, knock back or kill outright, and a bouncing shot flies on from the enemy it hit to the
// nearest one it has not hit yet. Shots come from the pool, so every value is set again by
// Initial before the first frame of flight.
class TurretProjectile : public engine::Component {
public:
    // What its frame reads and writes, kept in the battle's crowd (CombatCrowd) beside every other
    // shot's and walked with the enemies in the order they were all made.
    struct Hot {
        engine::Transform* transform = nullptr;
        TurretProjectile* shot = nullptr;
        engine::Vector3 moveDirection{};
        float moveSpeed = 0.f;
        bool steering = false;  // it has a bounce target to turn to before it flies on
        bool enabled = false;   // switched on, on an active object (out of the pool)
        bool started = false;   // its first frame has come: from then on the frame moves it
    };

    // A bounce goes to the nearest enemy whose body comes within this many world units of the one
    // hit (about the turret's reach before any range upgrade).
    static constexpr float BOUNCE_REACH = 2.5f;

    // Hit effect shown where a surviving enemy was hit. Scene data: the template outlives every
    // shot, and all shots share it so that the pool reuses its instances.
    const engine::Template* projectileFx = nullptr;
    float attack = 0.f;
    bool isCrit = false;
    std::vector<engine::Ref<EnemyController>> nextTargetList;  // nothing fills it yet

    // The turret calls it right after taking the shot from the pool and turning it along
    // `direction`. `speed` is in world units per frame.
    void Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit);

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    // It has no per-frame hook of its own: the battle's crowd moves it, from its creation to its end.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Back in the pool: lets go of the enemies it hit, so that it holds nothing of them while it waits.
    void OnDisable() override;
    void OnDestroy() override;

    // The enemy a bouncing shot is flying to (null when it flies straight), and how many more
    // enemies it may still bounce to.
    EnemyController* bounceTarget() const { return bounceTarget_.get(); }
    int bouncesLeft() const { return bouncesLeft_; }

private:
    friend class CombatCrowd;

    // A bouncing shot turns to its target before its step; once that is gone it flies straight on.
    void Steer();
    // The hit on a living enemy this shot has not hit before, then whether it flies on.
    void Hit(EnemyController& enemy);
    // Stun, knock back and dead hit, each by its chance, on an enemy the hit left alive.
    static void HitEffects(EnemyController& enemy);
    // Whether the shot bounces on from `from`: on its first hit it tests the bounce chance; then,
    // while it has bounces left, it turns to the nearest enemy in reach it has not hit yet.
    bool BounceFrom(EnemyController& from);
    // The nearest living enemy within reach of `centre` that this shot has not hit, or null.
    EnemyController* NearestNotHit(engine::Vector2 centre) const;
    bool HasHit(const EnemyController* enemy) const;
    void TurnTo(engine::Vector3 target);

    CrowdSlot<Hot> hot_{ownHot_};
    engine::Ref<EnemyController> bounceTarget_;  // steered at every frame while it lives
    int bouncesLeft_ = -1;                        // -1: not tested yet (the shot has hit nothing)
    float bounceDamage_ = 0.f;
    std::vector<engine::Ref<EnemyController>> hit_;  // every enemy this shot has hurt
    Hot ownHot_;  // its fields while it is in no crowd (see CrowdSlot)
};

}  // namespace game
