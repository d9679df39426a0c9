#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle that turns with the object; its size scales with the object's x and y world scale.
class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Kind::Box, {1.f, 1.f}) {}

    Vector2 size() const { return extent_; }
    void SetSize(Vector2 size) { SetExtent(size); }
};

}  // namespace engine
