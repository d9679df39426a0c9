#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider2D;

// The 2D physics of the running engine. Colliders are placed where their transforms say, never
// simulated. Each frame's physics phase puts the Box2D bodies (zero gravity, sensors) where
// their transforms are, updates the contacts and then tells both sides of every new trigger
// contact. Overlap queries read the transforms as they are at the time of the query, so they see
// what moved earlier in the same frame; an object's layer is read when its collider comes into
// play and in every physics phase.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world colliders and queries use (the first one made while an engine runs).
    static PhysicsWorld* Current() { return current_; }

    void OnPhysics() override;

    // Colliders that touch the circle (the edge counts), on a layer in `layerMask`, in the order
    // the colliders were created. Fills at most results.size() and returns how many it wrote.
    int OverlapCircle(Vector2 centre, float radius, int layerMask, std::span<Collider2D*> results);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Colliders in play: enabled, on active objects.
    size_t liveColliderCount() const { return live_.size(); }

private:
    friend class Collider2D;
    struct Box2D;

    // Where a collider was last put: world position, rotation in degrees, lossy scale.
    struct Placement {
        Vector2 position;
        float rotation = 0.f;
        Vector2 scale;
    };
    // A collider in play: what every query reads, kept dense and apart from the colliders so
    // that a query reads the transforms and this list and nothing else until it has a hit...
    // One cache line each.
    struct alignas(64) Live {
        const Transform* transform;
        Placement placed;
        uint32_t layerBit;  // the object's layer as of the last physics phase, as a mask bit
        // The world shape at `placed`: the points within `radius` of an oriented box (centre,
        // half extents, axes). A circle is a box of no size, a box has no radius.
        Vector2 centre;
        Vector2 halfExtents;
        float radius;
        float cos, sin;
        bool reshape;  // offset or extent changed since the shape was worked out
    };
    // ... and what is needed only when it moved or changed.
    struct LiveInfo {
        Collider2D* collider;
        int order;       // instance id: creation order
        Vector2 offset;  // unscaled
        Vector2 extent;  // box size or (radius, 0), unscaled
        bool circle;
        bool bodyStale;     // the Box2D body is not at `placed` yet
        bool fixtureStale;  // nor its fixture of this size
    };

    struct Enter {
        Collider2D* a;
        Collider2D* b;
    };

    // Called by colliders: coming into play, going out of it, going away for good, changed.
    void Join(Collider2D* c);
    void Leave(Collider2D* c);
    void Forget(Collider2D* c);
    void Reshaped(Collider2D* c);
    void Refiltered(Collider2D* c);
    bool Touches(size_t slot, Vector2 centre, float radius);

    void CreateBody(Collider2D* c);
    // Works out the world shape again if the transform or the shape changed.
    static void Place(Live& live, LiveInfo& info);
    static void Replace(Live& live, LiveInfo& info, const Placement& now);
    static void PutBody(const Live& live, LiveInfo& info);
    static bool Touches(const Live& live, Vector2 centre, float radius);
    void DeliverEnters();
    void DeliverSide(size_t pair, bool sideA);
    bool LayersCollide(int a, int b) const;

    static inline PhysicsWorld* current_ = nullptr;
    bool inert_ = false;  // a second world while one is already in use
    std::unique_ptr<Box2D> b2_;
    std::vector<Live> live_;     // any order; each collider knows its slot
    std::vector<LiveInfo> info_; // beside live_, slot for slot
    std::vector<Enter> enters_;  // collected during the step, delivered after it
    std::vector<uint32_t> hits_; // query scratch: slots; as long as live_ (grown, never shrunk)
    std::array<uint32_t, 32> collides_;  // bit j of row i: layers i and j make contacts
};

}  // namespace engine
