#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Template;
}

namespace game {

// A ranged enemy's shot. It flies straight on by a fixed step every frame and hurts the turret
// ("Tower") on contact; nothing else stops it. Made from its template by the enemy and destroyed,
// not pooled.
//
// Every live shot is listed, so that the shots of a finished battle can go with its enemies
// (GameManager::RemoveAllEnemies): a shot still in flight must not reach the turret of the next
// battle or of the home screen.
class EnemyProjectile : public engine::Component {
public:
    // Hit effect shown where the turret was hit and survived; scene data that outlives the shot.
    const engine::Template* projectileFx = nullptr;
    float attack = 0.f;
    int enemyID = -1;  // type of the enemy that fired it

    ~EnemyProjectile() override;

    // The enemy sets it on a new shot. `speed` is in world units per frame.
    void Initial(engine::Vector3 direction, float speed, float mAttack);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Destroys every shot in flight (they go at the end of the frame and touch nothing before).
    static void DestroyAll();
    // Shots alive and not being destroyed.
    static std::size_t LiveCount();

private:
    void Unlist();

    engine::Vector3 moveDirection{};
    float moveSpeed = 0.f;

    static std::vector<EnemyProjectile*>& live();  // the running engine's
};

}  // namespace game
