#include "engine/physics/Collider2D.h"

#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider2D::~Collider2D() {
    if (world_) world_->Forget(this);
}

int Collider2D::layer() const { return gameObject()->layer; }

bool Collider2D::takesPart() const {
    if (!wantsPlay_ || !world_ || IsDestroying()) return false;
    // A deferred destroy marks only the object it was called on; its children go with it.
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return false;
    return true;
}

bool Collider2D::OverlapPoint(Vector2 point) {
    if (!takesPart()) return false;
    world_->Sync(this);
    return PhysicsWorld::Touches(*this, point, 0.f);
}

void Collider2D::OnEnable() {
    wantsPlay_ = true;
    if (!world_) world_ = PhysicsWorld::Current();
    if (!world_) {
        static bool warned = false;
        if (!warned) Debug::LogError("[Collider2D] '{}': the engine has no physics world", name());
        warned = true;
        return;
    }
    world_->Join(this);
}

void Collider2D::OnDisable() {
    wantsPlay_ = false;
    if (world_) world_->Leave(this);
}

void Collider2D::OnDestroy() {
    wantsPlay_ = false;
    if (world_) world_->Forget(this);
}

}  // namespace engine
