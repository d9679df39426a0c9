#pragma once
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class CircleCollider2D;
}  // namespace engine

namespace game {

// One ally circling the turret and hurting every enemy it touches. After a hit it rests (hidden,
// touching nothing) and then comes back. Off, it still circles.
class Fireball : public engine::Component {
public:
    // Set when the scene is built.
    engine::Ref<engine::GameObject> target;  // centre of the orbit: the turret
    float degreesPerSecond = 45.f;           // of scaled time, counter-clockwise
    const engine::Template* projectileFx = nullptr;  // made where a touched enemy survives
    // Taken from the ally's own object when it is created.
    engine::Ref<engine::SpriteRenderer> mRen;
    engine::Ref<engine::CircleCollider2D> mCol;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void Stunt();
    void Live();
    engine::Routine StuntIE();
};

}  // namespace game
