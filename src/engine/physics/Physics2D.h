#pragma once
#include <span>

#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"

namespace engine {

// Queries and settings of the running physics world, in the style of the mobile engine.
// Queries find colliders that are enabled on active objects, where their transforms put them at
// the time of the query, on the layers of the mask (bit i: layer i), in the order the colliders
// were created. A collider whose object is being destroyed is found until the object is gone.
// Without a physics world every query finds nothing.
class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    // Fills the caller's buffer (reused across calls; nothing is allocated per query) with the
    // colliders touching the circle and returns how many it wrote, at most results.size().
    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                     int layerMask = AllLayers);
    static int OverlapCircleNonAlloc(Vector2 point, float radius, Collider2D** results, int capacity,
                                     int layerMask);
    // The first collider touching the circle, or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask = AllLayers);

    // Layers collide with each other by default; an ignored pair makes no contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
