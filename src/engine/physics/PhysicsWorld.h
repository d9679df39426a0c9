#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoundsGrid.h"

namespace engine {

class Collider2D;

// The 2D physics of the running engine. Colliders are placed where their transforms say, never
// simulated. Each frame's physics phase works out where every collider is, finds the pairs that
// touch, and tells both sides of every pair that touches now and did not in the last phase.
//
// Pairs are looked for only between layers that collide, and only when one side is a trigger:
// the colliders of each layer are binned in a uniform grid (see BoundsGrid), and the colliders of
// the other layer of a pair look up the cells around them, so the cost grows with the colliders
// and the pairs that touch, not with crowds on layers that ignore each other. The touching pairs
// are kept as a sorted list; comparing it with the last phase's list gives the new ones, which
// are told in the order the colliders were created (the pair's earlier collider, then the later
// one; the earlier collider's object first), so the same scene always plays out the same way.
// A collider that leaves play and comes back is a new collider for this: overlapping, it meets
// its partners again.
//
// Overlap queries read the transforms as they are at the time of the query, so they see what
// moved earlier in the same frame.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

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
    // Pairs that touched in the last physics phase.
    size_t contactCount() const { return contacts_.size(); }

private:
    friend class Collider2D;

    // A layer outside 0..31 has a bin of its own, which collides with every layer.
    static constexpr int kOtherLayerBin = 32;
    static constexpr int kBins = 33;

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
        uint32_t layerBit;  // the object's layer as a mask bit (none for a layer outside 0..31)
        // The world shape at `placed`: the points within `radius` of an oriented box (centre,
        // half extents, axes). A circle is a box of no size, a box has no radius.
        Vector2 centre;
        Vector2 halfExtents;
        float radius;
        float cos, sin;
        bool reshape;      // offset or extent changed since the shape was worked out
        bool boundsStale;  // the shape moved since its bounding box was worked out
    };
    // ... and what the physics phase needs besides.
    struct LiveInfo {
        Collider2D* collider;
        const GameObject* object;  // colliders of one object never meet
        uint64_t serial;           // which stint in play: each Join gets a new one
        int order;                 // instance id: creation order
        Vector2 offset;            // unscaled
        Vector2 extent;            // box size or (radius, 0), unscaled
        uint8_t bin;               // the layer, or kOtherLayerBin
        bool circle;
        bool trigger;
    };

    // A touching pair by the serials of its colliders, the lower first.
    struct PairKey {
        uint64_t low, high;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touching {
        PairKey key;
        uint32_t a, b;  // slots
    };
    struct Enter {
        Collider2D* a;  // the earlier created; cleared when a collider leaves play meanwhile
        Collider2D* b;
        int orderA, orderB;
    };

    // Called by colliders: coming into play, going out of it, trigger, shape or layer changed.
    void Join(Collider2D* c);
    void Leave(Collider2D* c);
    void Changed(Collider2D* c);
    bool Touches(size_t slot, Vector2 centre, float radius);

    // Works out the world shape again if the transform or the shape changed.
    static void Place(Live& live, const LiveInfo& info);
    static void Replace(Live& live, const LiveInfo& info, const Placement& now);
    static Bounds2D BoundsOf(const Live& live);
    static bool Touches(const Live& live, Vector2 centre, float radius);
    static bool BoxesTouch(const Live& a, const Live& b);
    bool ShapesTouch(uint32_t a, uint32_t b) const;

    // Phase steps: place and bin, find the touching pairs, then the new ones; tell them.
    void PlaceAndBin();
    void FindTouching();
    void Search(int queried, int listed);
    void Consider(uint32_t a, uint32_t b);
    void CollectEnters();
    void DeliverEnters();
    void DeliverSide(size_t pair, bool sideA);
    bool BinsCollide(int a, int b) const;
    static uint8_t BinOf(int layer);

    static inline PhysicsWorld* current_ = nullptr;
    bool inert_ = false;  // a second world while one is already in use
    uint64_t serials_ = 0;
    std::vector<Live> live_;        // any order; each collider knows its slot
    std::vector<LiveInfo> info_;    // beside live_, slot for slot
    std::vector<Bounds2D> bounds_;  // beside live_: the shape's bounding box, as of the last physics phase
    std::vector<uint32_t> hits_;    // query scratch: slots; as long as live_ (grown, never shrunk)

    // The physics phase's working storage, kept between phases.
    std::array<uint32_t, kBins + 1> binStart_{};  // slots of bin i: binned_[binStart_[i]..binStart_[i + 1])
    std::array<uint32_t, kBins> triggers_{};      // triggers per bin
    std::vector<uint32_t> binned_;
    std::vector<uint8_t> slotBins_;               // beside live_: the bin it went into this phase
    std::array<BoundsGrid, kBins> grids_;
    std::array<bool, kBins> gridBuilt_{};
    std::vector<Touching> touching_;              // this phase's pairs, sorted by key
    std::vector<PairKey> contacts_;               // the last phase's pairs, sorted
    std::vector<Enter> enters_;                   // new pairs, told after they are all found

    std::array<uint32_t, 32> collides_;  // bit j of row i: layers i and j make contacts
};

}  // namespace engine
