#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; the radius scales with the larger of the object's |x| and |y| world scale.
class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Kind::Circle, {0.5f, 0.f}) {}

    float radius() const { return extent_.x; }
    void SetRadius(float radius) { SetExtent({radius, 0.f}); }
};

}  // namespace engine
