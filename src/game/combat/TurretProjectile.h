#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
}

namespace game {

class EnemyController;

// The turret's shot. It flies straight on by a fixed step every frame, hurts the first enemy it
// touches and goes back to the object pool; a border of the map also sends it back. Shots come
// from the pool, so every value is set again by Initial before the first frame of flight.
class TurretProjectile : public engine::Component {
public:
    // Hit effect shown where a surviving enemy was hit. Scene data: the template outlives every
    // shot, and all shots share it so that the pool reuses its instances.
    const engine::Template* projectileFx = nullptr;
    float attack = 0.f;
    bool isCrit = false;
    std::vector<engine::Ref<EnemyController>> nextTargetList;  // nothing fills it yet

    // The turret calls it right after taking the shot from the pool and turning it along
    // `direction`. `speed` is in world units per frame.
    void Initial(engine::Vector3 direction, float speed, float mAttack, bool mIsCrit);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Vector3 moveDirection{};
    float moveSpeed = 0.f;
};

}  // namespace game
