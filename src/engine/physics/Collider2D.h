#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// Where a collider stands when its owner keeps that itself (world position, rotation in degrees,
// lossy scale): a crowd whose members' places lie in arrays it walks in order can have their
// colliders read there, and the physics world then reads neither the transforms nor their
// parents. The owner keeps it at one address while a collider follows it.
struct ColliderPlacement {
    Vector2 position{};
    float rotation = 0.f;
    Vector2 scale{1.f, 1.f};
};

// A 2D shape attached to a game object. It follows its transform (world position, rotation
// about z, lossy scale), takes its tag and layer from the object, and takes part in overlap
// queries and trigger contacts while it is enabled on an active object. Colliders are placed by
// their transforms, never simulated.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Contacts are reported when at least one side is a trigger.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // Shape centre in the object's local space (scaled and turned with it).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The object's layer. The physics world keeps a copy, brought up to date whenever the
    // object's layer is assigned.
    int layer() const;
    // Enabled on an active object, in the physics world, and neither it nor an ancestor being
    // destroyed: what a contact needs on both sides. (Queries also find a collider whose object
    // is being destroyed, until the object is gone, as the mobile engine does.)
    bool takesPart() const;

    // Exact test against the shape where its transform puts it now.
    bool OverlapPoint(Vector2 point);

    // From now on the collider stands where `placement` says instead of where its transform is
    // (null: where its transform is again). Read at every physics phase and query.
    void FollowPlacement(const ColliderPlacement* placement);
    const ColliderPlacement* followedPlacement() const { return followed_; }

    // Contacts are told, and queries answer, in the order colliders were made (their instance
    // ids). A pooled collider whose object stands for a new one each time it is taken from the
    // pool (a shot) takes the place of one made now instead, as if it had just been made.
    void TakePlaceOfNew();
    int creationOrder() const { return order_ != 0 ? order_ : GetInstanceID(); }

protected:
    enum class Kind { Circle, Box };
    Collider2D(Kind kind, Vector2 extent) : extent_(extent), kind_(kind) {}

    // Box size, or (radius, 0) for circles; unscaled.
    Vector2 extent_;
    void SetExtent(Vector2 extent);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;

    void OnLayerChanged() final;

    const Kind kind_;
    Vector2 offset_{};
    bool isTrigger_ = false;
    bool wantsPlay_ = false;          // OnEnable ran and OnDisable has not
    PhysicsWorld* world_ = nullptr;   // the world it is in play in, or null
    const ColliderPlacement* followed_ = nullptr;
    int order_ = 0;                   // 0: its instance id
    size_t liveSlot_ = SIZE_MAX;      // index in that world's list of colliders in play
};

}  // namespace engine
