/*
 * Forwards static queries and layer settings to the current physics world. Point queries are
 * circle queries of radius 0, and single-result queries use a buffer of one, so they share one
 * path into the world. Without a world they return 0, null or false.
 */
#include "engine/physics/Physics2D.h"

#include <utility>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
struct NoWorldWarning {
    bool given = false;
};

PhysicsWorld* World(const char* caller) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        // exchange returns the old flag and sets it, so only the first failing call in a context
        // logs, whichever function made it.
        if (!std::exchange(Context::Current().Get<NoWorldWarning>().given, true))
            Debug::LogError("[Physics2D] {}: the engine has no physics world", caller);
    }
    return w;
}
}  // namespace

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
    PhysicsWorld* w = World("OverlapCircleNonAlloc");
    return w ? w->OverlapCircle(point, radius, layerMask, results) : 0;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D** results, int capacity,
                                     int layerMask) {
    // Checked before the cast: a negative capacity would turn into a huge size_t and a span far
    // beyond the buffer.
    if (!results || capacity <= 0) return 0;
    return OverlapCircleNonAlloc(point, radius, std::span<Collider2D*>(results, static_cast<size_t>(capacity)),
                                 layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    // Stays null when nothing is written. The world sorts its hits by creation order before
    // filling the buffer, so one element receives the earliest.
    Collider2D* first = nullptr;
    OverlapCircleNonAlloc(point, radius, std::span<Collider2D*>(&first, 1), layerMask);
    return first;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) { return OverlapCircle(point, 0.f, layerMask); }

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    return OverlapCircleNonAlloc(point, 0.f, results, layerMask);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace engine
