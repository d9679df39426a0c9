#pragma once
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;

// A 2D shape attached to a game object. It follows its transform (world position, rotation
// about z, lossy scale), takes its tag and layer from the object, and takes part in overlap
// queries and trigger contacts while it is enabled on an active object that is not being
// destroyed. Every collider is treated as moved by its transform, never simulated.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset{};        // shape centre in the object's local space
    bool isTrigger = false;  // contacts are reported when at least one side is a trigger

    int layer() const;
    // Enabled, on an active object, neither it nor an ancestor being destroyed.
    bool takesPart() const;

    // Exact tests against the shape where the transform puts it now.
    bool OverlapPoint(Vector2 point);

protected:
    enum class Kind { Circle, Box };
    explicit Collider2D(Kind kind) : kind_(kind) {}

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;

    // The shape in world space as of the last sync: a circle (centre, radius) or an oriented
    // box (centre, half extents, rotation as cosine and sine).
    struct WorldShape {
        Vector2 centre;
        Vector2 halfExtents;  // boxes
        float radius = 0.f;   // circles
        float cos = 1.f, sin = 0.f;
    };
    // What the body was last built from; a sync touches Box2D only where these differ.
    struct SyncedState {
        Vector2 position;
        float rotation = 0.f;
        Vector2 scale{1.f, 1.f};
        Vector2 offset;
        Vector2 extent;  // box size, or (radius, 0) for circles
        int layer = 0;
        bool trigger = false;
    };

    // Local shape parameters before scaling: box size, or (radius, 0).
    virtual Vector2 extent() const = 0;

    const Kind kind_;
    bool wantsPlay_ = false;       // OnEnable ran and OnDisable has not
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    size_t liveSlot_ = SIZE_MAX;   // index in the world's list of colliders in play
    SyncedState synced_;
    WorldShape shape_;
};

}  // namespace engine
