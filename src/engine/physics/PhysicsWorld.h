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

// The 2D physics of the running engine, over a Box2D world without gravity. Colliders are
// placed where their transforms say, never simulated: each frame's physics phase moves the
// bodies, updates the contacts and then tells both sides of every new trigger contact.
//
// Queries bring the bodies up to date first, so they see what moved earlier in the same frame.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world colliders and queries use (the first one made while an engine runs).
    static PhysicsWorld* Current() { return current_; }

    void OnPhysics() override;

    // Moves every body whose transform, shape, layer or trigger flag changed since the last sync.
    void SyncTransforms();

    // Colliders that touch the circle (the edge counts), on a layer in `layerMask`, in the order
    // the colliders were created. Fills at most results.size() and returns how many it wrote.
    int OverlapCircle(Vector2 centre, float radius, int layerMask, std::span<Collider2D*> results);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Colliders taking part right now, and trigger-enter pairs found by the last physics phase.
    size_t liveColliderCount() const { return live_.size(); }
    size_t lastEnterCount() const { return lastEnterCount_; }

private:
    friend class Collider2D;
    struct Box2D;
    struct Enter {
        Collider2D* a;
        Collider2D* b;
    };

    // Called by colliders: coming into play, going out of it, and going away for good.
    void Join(Collider2D* c);
    void Leave(Collider2D* c);
    void Forget(Collider2D* c);

    void CreateBody(Collider2D* c);
    void Sync(Collider2D* c);
    void DeliverEnters();
    void DeliverSide(size_t pair, bool sideA);
    bool LayersCollide(int a, int b) const;
    // Exact test of a collider's synced shape against a circle (radius 0: a point).
    static bool Touches(const Collider2D& c, Vector2 centre, float radius);

    static inline PhysicsWorld* current_ = nullptr;
    bool inert_ = false;  // a second world while one is already in use
    std::unique_ptr<Box2D> b2_;
    std::vector<Collider2D*> live_;   // colliders in play, any order
    std::vector<Enter> enters_;       // collected during the step, delivered after it
    std::vector<Collider2D*> hits_;   // query scratch, kept to avoid allocating per query
    size_t lastEnterCount_ = 0;
    std::array<uint32_t, 32> collides_;  // bit j of row i: layers i and j make contacts
};

}  // namespace engine
