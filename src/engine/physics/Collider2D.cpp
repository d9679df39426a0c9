/*
 * Holds a collider's own settings and passes each change on to the physics world it is in play in.
 * Enabling joins the current world; disabling, destroying or deleting leaves it. The setters write
 * their field before they call the world, because the world copies the fields from the collider
 * during that call.
 */
#include "engine/physics/Collider2D.h"

#include <utility>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
struct NoWorldWarning {
    bool given = false;
};
}  // namespace

// The world keeps raw pointers to its colliders. Leave resets world_, so a collider already taken
// out skips this.
Collider2D::~Collider2D() {
    if (world_) world_->Leave(this);
}

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (world_) world_->Changed(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    if (world_) world_->Changed(this);
}

void Collider2D::SetExtent(Vector2 extent) {
    extent_ = extent;
    if (world_) world_->Changed(this);
}

void Collider2D::OnLayerChanged() {
    if (world_) world_->Changed(this);
}

void Collider2D::FollowPlacement(const ColliderPlacement* placement) {
    if (placement == followed_) return;
    followed_ = placement;
    if (world_) world_->Follow(this);
}

void Collider2D::TakePlaceOfNew() {
    // An object made now would take the next instance id: this one takes it instead.
    order_ = Object().GetInstanceID();
    if (world_) world_->Reorder(this);
}

int Collider2D::layer() const { return gameObject()->layer; }

bool Collider2D::takesPart() const {
    if (liveSlot_ == SIZE_MAX || IsDestroying()) return false;
    // A deferred destroy marks only the object it was called on; its children go with it.
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return false;
    return true;
}

// Join sets world_ and liveSlot_ together and Leave resets both, so a non-null world_ means a
// valid slot. Radius 0 makes the circle test a point test.
bool Collider2D::OverlapPoint(Vector2 point) { return world_ && world_->Touches(liveSlot_, point, 0.f); }

void Collider2D::OnEnable() {
    // Set before the lookup: a world constructed later joins the loaded colliders that have this
    // flag and no world.
    wantsPlay_ = true;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        if (!std::exchange(Context::Current().Get<NoWorldWarning>().given, true))
            Debug::LogError("[Collider2D] '{}': the engine has no physics world", name());
        return;
    }
    world->Join(this);
}

void Collider2D::OnDisable() {
    wantsPlay_ = false;
    if (world_) world_->Leave(this);
}

void Collider2D::OnDestroy() {
    wantsPlay_ = false;
    if (world_) world_->Leave(this);
}

}  // namespace engine
