#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoundsGrid.h"
#include "engine/scene/Transform.h"

namespace engine {

class Collider2D;
struct ColliderPlacement;

// The 2D physics of the running engine. Colliders are placed where their transforms say, never
// simulated. Each frame's physics phase works out where every collider is, finds the pairs that
// touch, and tells both sides of every pair that touches now and did not in the last phase.
//
// Pairs are looked for only between layers that collide, and only when one side is a trigger:
// the colliders of the larger layer of a pair are binned in a uniform grid (see BoundsGrid), and
// the colliders of the other layer look up the cells around them, so the cost grows with the
// colliders and the pairs that touch, not with crowds on layers that ignore each other. A grid a
// phase used is kept for the next one: what moved is moved in it, so a walking crowd is not
// binned anew in every frame. The touching pairs
// are kept as a sorted list; comparing it with the last phase's list gives the new ones, which
// are told in the order the colliders were created (the pair's earlier collider, then the later
// one; the earlier collider's object first), so the same scene always plays out the same way.
// A collider that leaves play and comes back is a new collider for this: overlapping, it meets
// its partners again.
//
// Overlap queries read the transforms as they are at the time of the query, so they see what
// moved earlier in the same frame.
//
// The world listens to the transforms of its colliders (Transform::MoveListener): a collider
// whose transform and parents stand as they were is not read again, so a crowd that stands costs
// the phase a look at its own lists and not a read of every transform.
class PhysicsWorld final : public EngineSystem, private Transform::MoveListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world colliders and queries use (the first one made while an engine runs).
    static PhysicsWorld* Current() { return CurrentSlot().world; }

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
        int order;                 // creation order (Collider2D::creationOrder)
        const ColliderPlacement* followed;  // kept by its owner, read instead of the transform
        uint32_t ticket;           // of its transform's listening (kNoTicket: read it always)
        // Its transform's parent and grandparent when last placed, with their local versions
        // then; deeper in a hierarchy it is read always.
        std::array<const Transform*, 2> parents;
        std::array<uint32_t, 2> parentVersions;
        bool deep;
        Vector2 offset;            // unscaled
        Vector2 extent;            // box size or (radius, 0), unscaled
        uint8_t bin;               // the layer, or kOtherLayerBin
        bool circle;
        bool trigger;
    };

    // What tells the physics phase, without reading the collider's other lists,
    // that it stands where the last phase put it. `check` is set whenever that cannot be told so:
    // the collider is new or moved to this slot, changed, placed by its owner, not listened to,
    // or under parents; the phase then reads it in full.
    struct Watch {
        uint32_t ticket;
        uint8_t check;
        uint8_t trigger;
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

    // Called by colliders: coming into play, going out of it, trigger, shape or layer changed,
    // placed by its owner or by its transform again.
    void Join(Collider2D* c);
    void Leave(Collider2D* c);
    void Changed(Collider2D* c);
    void Follow(Collider2D* c);
    void Reorder(Collider2D* c);
    bool Touches(size_t slot, Vector2 centre, float radius);

    // Works out the world shape again if the transform or the shape changed.
    static void Place(Live& live, const LiveInfo& info);
    // Place, for a collider whose transform (or a parent) moved since it was last placed.
    void PlaceIfMoved(size_t slot);
    bool MayHaveMoved(const LiveInfo& info) const;
    static Watch WatchOf(const LiveInfo& info);
    void TransformMoved(uint32_t ticket) override;
    uint32_t ListenTo(Transform* t);
    void StopListening(uint32_t ticket);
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

    struct Slot {
        PhysicsWorld* world = nullptr;
    };
    static Slot& CurrentSlot() { return Context::Current().Get<Slot>(); }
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
    std::vector<uint8_t> slotBins_;               // beside live_: the bin it went into in the last phase
    std::vector<Watch> watch_;   // beside live_
    std::array<BoundsGrid, kBins> grids_;        // kept between phases while searches use them
    std::array<bool, kBins> gridUsed_{};         // a search of this phase used the grid
    std::vector<uint8_t> keptIn_;                // beside live_: the bin whose grid lists it, or kNoBin

    // The transforms listened to, by ticket: the transform, how many colliders it carries, and
    // whether it moved since the last phase placed them.
    static constexpr uint32_t kNoTicket = UINT32_MAX;
    std::vector<Transform*> listened_;
    std::vector<uint32_t> listeners_;
    std::vector<uint8_t> moved_;
    std::vector<uint32_t> freeTickets_;
    std::vector<Touching> touching_;              // this phase's pairs, sorted by key
    std::vector<PairKey> contacts_;               // the last phase's pairs, sorted
    std::vector<Enter> enters_;                   // new pairs, told after they are all found

    std::array<uint32_t, 32> collides_;  // bit j of row i: layers i and j make contacts
};

}  // namespace engine
