#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SpriteRenderer;
class CircleCollider2D;
}  // namespace engine

namespace game {

// One ally circling the turret. Off, it is hidden and cannot touch anything.
class Fireball : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> mRen;
    engine::Ref<engine::CircleCollider2D> mCol;

    void Awake() override;
    void Stunt();
    void Live();
};

}  // namespace game
