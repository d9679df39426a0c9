#pragma once
#include <cstddef>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/combat/CrowdList.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace game {

// A ranged enemy's shot. It flies straight on by a fixed step every frame and hurts the turret
// ("Tower") on contact; nothing else stops it. The enemy takes it from the object pool, as the
// turret takes its shots, and it goes back there on its contact (a shot made from its template
// without the pool is destroyed instead).
//
// The battle's crowd lists every shot in flight, so that the shots of a finished battle can go
// with its enemies (GameManager::RemoveAllEnemies): a shot still in flight must not reach the
// turret of the next battle or of the home screen.
class EnemyProjectile : public engine::Component {
public:
    // What its frame reads and writes, kept in the battle's crowd (CombatCrowd), which moves every
    // shot in flight in one pass.
    struct Hot {
        engine::Transform* transform = nullptr;
        EnemyProjectile* shot = nullptr;
        engine::Vector3 moveDirection{};
        float moveSpeed = 0.f;
        bool enabled = false;  // switched on, on an active object (out of the pool)
        bool started = false;  // its first frame has come: from then on the frame moves it
    };

    // Hit effect shown where the turret was hit and survived; scene data that outlives the shot.
    const engine::Template* projectileFx = nullptr;
    float attack = 0.f;
    int enemyID = -1;  // type of the enemy that fired it

    // The enemy sets it on a new shot. `speed` is in world units per frame.
    void Initial(engine::Vector3 direction, float speed, float mAttack);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Takes every shot in flight out of play (back to the pool, or destroyed at the end of the
    // frame); none touches anything after.
    static void DestroyAll();
    // Shots in flight: out of the pool and not being destroyed.
    static std::size_t LiveCount();

private:
    friend class CombatCrowd;

    // Out of play: back to the pool it came from, or destroyed.
    void Leave();

    CrowdSlot<Hot> hot_{ownHot_};
    Hot ownHot_;  // its fields while it is in no crowd (see CrowdSlot)
};

}  // namespace game
