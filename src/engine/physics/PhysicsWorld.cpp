#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// A box without area would have no axes to test; a zero-sized one becomes this small instead.
constexpr float kMinHalfExtent = 1e-5f;
// The bin of a collider that is nowhere (a transform gone to NaN or infinity): it touches nothing.
constexpr uint8_t kNoBin = 0xff;
// Passes over the colliders ask for the transform this many slots on while they read one.
constexpr size_t kPrefetchAhead = 8;
// Two layers with at most this many pairs between them are searched pair by pair.
constexpr size_t kPairsWithoutGrid = 2048;

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }
// A layer outside 0..31 is on no mask.
uint32_t LayerBit(int layer) { return ValidLayer(layer) ? 1u << layer : 0u; }


bool Finite(const Bounds2D& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}
}  // namespace

[[gnu::always_inline]] inline void PhysicsWorld::Place(Live& live, const LiveInfo& info) {
    Placement now;
    if (const ColliderPlacement* followed = info.followed) {
        now = {followed->position, followed->rotation, followed->scale};
    } else {
        // The world placement in one walk up the hierarchy, with Transform's arithmetic.
        const Transform* t = live.transform;
        Vector3 p = t->localPosition();
        float rotation = t->localRotation();
        Vector3 s = t->localScale();
        for (const Transform* a = t->parent(); a; a = a->parent()) {
            const Vector3 as = a->localScale();
            p = a->localPosition() + RotateAboutZ(Vector3::Scale(as, p), a->localRotation());
            rotation += a->localRotation();
            s = Vector3::Scale(s, as);
        }
        now = {{p.x, p.y}, rotation, {s.x, s.y}};
    }
    // Bit for bit: cheaper than float compares, and a spurious difference (-0 for 0) only costs
    // working the shape out again.
    static_assert(sizeof(Placement) == 5 * sizeof(float));
    static_assert(sizeof(Live) == 64, "one cache line per collider in play");
    using Words = std::array<uint32_t, 5>;
    const Words a = std::bit_cast<Words>(now), b = std::bit_cast<Words>(live.placed);
    const uint32_t differs = (a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (a[4] ^ b[4]);
    if (live.reshape || differs != 0) Replace(live, info, now);
}

// Out of line: queries mostly find nothing changed.
[[gnu::noinline]] void PhysicsWorld::Replace(Live& live, const LiveInfo& info, const Placement& now) {
    const bool resize = live.reshape || now.scale != live.placed.scale;
    if (live.reshape || now.rotation != live.placed.rotation) {
        const float radians = std::fmod(now.rotation, 360.f) * Mathf::Deg2Rad;
        live.cos = std::cos(radians);
        live.sin = std::sin(radians);
    }
    live.placed = now;
    live.reshape = false;
    if (resize) {
        const Vector2 scale = now.scale;
        if (info.circle) {
            live.radius = std::max(0.f, info.extent.x) * std::max(std::abs(scale.x), std::abs(scale.y));
            live.halfExtents = {};
        } else {
            live.radius = 0.f;
            live.halfExtents = {std::max(kMinHalfExtent, std::abs(info.extent.x * scale.x) * 0.5f),
                                std::max(kMinHalfExtent, std::abs(info.extent.y * scale.y) * 0.5f)};
        }
    }
    const Vector2 local = info.offset * now.scale;
    live.centre = now.position + Vector2{local.x * live.cos - local.y * live.sin, local.x * live.sin + local.y * live.cos};
    live.boundsStale = true;
}

Bounds2D PhysicsWorld::BoundsOf(const Live& live) {
    const float c = std::abs(live.cos), s = std::abs(live.sin);
    const Vector2 reach{c * live.halfExtents.x + s * live.halfExtents.y + live.radius,
                        s * live.halfExtents.x + c * live.halfExtents.y + live.radius};
    return {live.centre - reach, live.centre + reach};
}

[[gnu::always_inline]] inline bool PhysicsWorld::Touches(const Live& live, Vector2 centre, float radius) {
    // Into the box's own axes, then the distance to the nearest point of the box. No branch on
    // the kind: queries run over circles and boxes mixed in any order.
    const Vector2 d = centre - live.centre;
    const float lx = d.x * live.cos + d.y * live.sin;
    const float ly = -d.x * live.sin + d.y * live.cos;
    const float ox = lx - std::clamp(lx, -live.halfExtents.x, live.halfExtents.x);
    const float oy = ly - std::clamp(ly, -live.halfExtents.y, live.halfExtents.y);
    const float reach = live.radius + radius;
    return ox * ox + oy * oy <= reach * reach;
}

// Two oriented boxes, by their separating axes: the four edge directions.
bool PhysicsWorld::BoxesTouch(const Live& a, const Live& b) {
    const Vector2 au{a.cos, a.sin}, av{-a.sin, a.cos};
    const Vector2 bu{b.cos, b.sin}, bv{-b.sin, b.cos};
    const Vector2 d = b.centre - a.centre;
    const auto dot = [](Vector2 p, Vector2 q) { return p.x * q.x + p.y * q.y; };
    const float uu = std::abs(dot(au, bu)), uv = std::abs(dot(au, bv));
    const float vu = std::abs(dot(av, bu)), vv = std::abs(dot(av, bv));
    return std::abs(dot(d, au)) <= a.halfExtents.x + b.halfExtents.x * uu + b.halfExtents.y * uv &&
           std::abs(dot(d, av)) <= a.halfExtents.y + b.halfExtents.x * vu + b.halfExtents.y * vv &&
           std::abs(dot(d, bu)) <= b.halfExtents.x + a.halfExtents.x * uu + a.halfExtents.y * vu &&
           std::abs(dot(d, bv)) <= b.halfExtents.y + a.halfExtents.x * uv + a.halfExtents.y * vv;
}

bool PhysicsWorld::ShapesTouch(uint32_t a, uint32_t b) const {
    const Live& la = live_[a];
    const Live& lb = live_[b];
    if (info_[a].circle) return Touches(lb, la.centre, la.radius);
    if (info_[b].circle) return Touches(la, lb.centre, lb.radius);
    return BoxesTouch(la, lb);
}

bool PhysicsWorld::MayHaveMoved(const LiveInfo& info) const {
    // A placement its owner keeps is read every time: it lies in the owner's arrays.
    if (info.followed || info.ticket == kNoTicket || moved_[info.ticket] || info.deep) return true;
    // The parents are few and shared (a pool, a holder): reading them costs little. A parent
    // given a parent of its own has a new version.
    for (size_t k = 0; k < info.parents.size() && info.parents[k]; ++k)
        if (info.parents[k]->localVersion() != info.parentVersions[k]) return true;
    return false;
}

PhysicsWorld::Watch PhysicsWorld::WatchOf(const LiveInfo& info) {
    const bool check = info.followed || info.ticket == kNoTicket || info.deep || info.parents[0];
    return {info.ticket, static_cast<uint8_t>(check), static_cast<uint8_t>(info.trigger)};
}

void PhysicsWorld::PlaceIfMoved(size_t slot) {
    Live& live = live_[slot];
    LiveInfo& info = info_[slot];
    Place(live, info);
    if (info.followed) return;
    // Placed anew by a query: the next phase must still take its new bounds.
    if (live.boundsStale && info.ticket != kNoTicket) moved_[info.ticket] = 1;
    const Transform* p = live.transform->parent();
    for (size_t k = 0; k < info.parents.size(); ++k) {
        info.parents[k] = p;
        info.parentVersions[k] = p ? p->localVersion() : 0;
        p = p ? p->parent() : nullptr;
    }
    info.deep = p != nullptr;
}

void PhysicsWorld::TransformMoved(uint32_t ticket) { moved_[ticket] = 1; }

uint32_t PhysicsWorld::ListenTo(Transform* t) {
    if (t->moveListener() == this) {
        ++listeners_[t->moveTicket()];
        return t->moveTicket();
    }
    // Someone else listens: this one is read in every phase.
    if (t->moveListener()) return kNoTicket;
    uint32_t ticket;
    if (!freeTickets_.empty()) {
        ticket = freeTickets_.back();
        freeTickets_.pop_back();
    } else {
        ticket = static_cast<uint32_t>(listened_.size());
        listened_.push_back(nullptr);
        listeners_.push_back(0);
        moved_.push_back(0);
    }
    listened_[ticket] = t;
    listeners_[ticket] = 1;
    moved_[ticket] = 1;
    t->Listen(this, ticket);
    return ticket;
}

void PhysicsWorld::StopListening(uint32_t ticket) {
    if (ticket == kNoTicket || --listeners_[ticket] > 0) return;
    listened_[ticket]->Listen(nullptr, 0);
    listened_[ticket] = nullptr;
    freeTickets_.push_back(ticket);
}

PhysicsWorld::PhysicsWorld() {
    collides_.fill(~0u);
    if (Current()) {
        inert_ = true;
        Debug::LogError("[PhysicsWorld] the engine already has a physics world; this one stays idle");
        return;
    }
    CurrentSlot().world = this;
    enters_.reserve(256);
    // Colliders enabled before the world was added join it now.
    if (Engine* e = Engine::Current())
        e->ForEachLoadedObject([&](GameObject* go) {
            for (const auto& comp : go->components()) {
                auto* c = dynamic_cast<Collider2D*>(comp.get());
                if (c && c->wantsPlay_ && !c->world_) Join(c);
            }
        });
}

PhysicsWorld::~PhysicsWorld() {
    if (Current() == this) CurrentSlot().world = nullptr;
    // Colliders outliving the world (the engine deletes objects first, but a test may not) must
    // not keep pointers into it.
    for (const LiveInfo& info : info_) {
        info.collider->world_ = nullptr;
        info.collider->liveSlot_ = SIZE_MAX;
    }
    for (Transform* t : listened_)
        if (t) t->Listen(nullptr, 0);
}

void PhysicsWorld::OnPhysics() {
    if (inert_) return;
    PlaceAndBin();
    FindTouching();
    CollectEnters();
    DeliverEnters();
}

void PhysicsWorld::PlaceAndBin() {
    const size_t n = live_.size();
    std::array<uint32_t, kBins> counts{};
    triggers_.fill(0);
    slotBins_.resize(n, kNoBin);
    for (size_t i = 0; i < n; ++i) {
        // Only what moved is read; ask memory for it a few colliders ahead.
        if (i + kPrefetchAhead < n) {
            if (const Watch ahead = watch_[i + kPrefetchAhead]; ahead.check || moved_[ahead.ticket]) {
                const LiveInfo& info = info_[i + kPrefetchAhead];
                if (info.followed)
                    __builtin_prefetch(info.followed);
                else
                    live_[i + kPrefetchAhead].transform->PrefetchPlacement();
                __builtin_prefetch(&live_[i + kPrefetchAhead]);
            }
        }
        // A root collider whose transform did not move stays in its bin, and in the grid that
        // lists it: nothing of it needs reading but these few bytes.
        if (const Watch w = watch_[i]; !w.check && !moved_[w.ticket]) {
            const uint8_t bin = slotBins_[i];
            const uint8_t kept = keptIn_[i];
            if (bin == kNoBin) {
                if (kept == kNoBin) continue;
            } else if (kept == bin || (kept == kNoBin && !grids_[bin].built())) {
                ++counts[bin];
                triggers_[bin] += w.trigger;
                continue;
            }
        }
        const LiveInfo& info = info_[i];
        bool moved = false;
        if (MayHaveMoved(info)) {
            PlaceIfMoved(i);
            Live& live = live_[i];
            moved = live.boundsStale;
            if (moved) {
                bounds_[i] = BoundsOf(live);
                live.boundsStale = false;
            }
        }
        watch_[i] = WatchOf(info);
        const uint8_t bin = Finite(bounds_[i]) ? info.bin : kNoBin;
        slotBins_[i] = bin;
        // The grids kept from the last phase follow what moved or changed layers.
        const uint8_t kept = keptIn_[i];
        if (kept != bin && kept != kNoBin) {
            grids_[kept].Remove(static_cast<uint32_t>(i));
            keptIn_[i] = kNoBin;
        }
        if (bin == kNoBin) continue;
        if (grids_[bin].built() && (moved || kept != bin)) {
            grids_[bin].Place(static_cast<uint32_t>(i), bounds_[i]);
            keptIn_[i] = bin;
        }
        ++counts[bin];
        triggers_[bin] += info.trigger;
    }
    std::fill(moved_.begin(), moved_.end(), uint8_t{0});
    binStart_[0] = 0;
    for (size_t b = 0; b < kBins; ++b) binStart_[b + 1] = binStart_[b] + counts[b];
    binned_.resize(binStart_[kBins]);
    std::array<uint32_t, kBins> next;
    std::copy(binStart_.begin(), binStart_.end() - 1, next.begin());
    for (size_t i = 0; i < n; ++i)
        if (const uint8_t bin = slotBins_[i]; bin != kNoBin) binned_[next[bin]++] = static_cast<uint32_t>(i);
}

bool PhysicsWorld::BinsCollide(int a, int b) const {
    if (a == kOtherLayerBin || b == kOtherLayerBin) return true;
    return (collides_[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsWorld::FindTouching() {
    touching_.clear();
    gridUsed_.fill(false);
    const auto count = [this](int bin) { return binStart_[static_cast<size_t>(bin) + 1] - binStart_[static_cast<size_t>(bin)]; };
    for (int a = 0; a < kBins; ++a) {
        if (count(a) == 0) continue;
        for (int b = a; b < kBins; ++b) {
            if (count(b) == 0 || !BinsCollide(a, b)) continue;
            // A pair needs a trigger on one side at least.
            if (triggers_[static_cast<size_t>(a)] == 0 && triggers_[static_cast<size_t>(b)] == 0) continue;
            if (a == b && count(a) < 2) continue;
            // The smaller side looks up the larger one's grid.
            if (count(a) <= count(b))
                Search(a, b);
            else
                Search(b, a);
        }
    }
    std::sort(touching_.begin(), touching_.end(), [](const Touching& x, const Touching& y) { return x.key < y.key; });
    // A grid no search used in this phase is not kept up to date any more.
    bool dropped = false;
    for (size_t b = 0; b < kBins; ++b)
        if (grids_[b].built() && !gridUsed_[b]) {
            grids_[b].Clear();
            dropped = true;
        }
    if (dropped)
        for (uint8_t& kept : keptIn_)
            if (kept != kNoBin && !grids_[kept].built()) kept = kNoBin;
}

void PhysicsWorld::Search(int queried, int listed) {
    const auto q = static_cast<size_t>(queried), l = static_cast<size_t>(listed);
    const bool self = queried == listed;
    // A handful against a crowd (the borders against the shots) is cheaper pair by pair than
    // building a grid over the crowd.
    const size_t pairs = static_cast<size_t>(binStart_[q + 1] - binStart_[q]) * (binStart_[l + 1] - binStart_[l]);
    if (!gridUsed_[l] && pairs <= kPairsWithoutGrid) {
        for (uint32_t k = binStart_[q]; k < binStart_[q + 1]; ++k) {
            const uint32_t a = binned_[k];
            for (uint32_t m = self ? k + 1 : binStart_[l]; m < binStart_[l + 1]; ++m)
                if (bounds_[a].Overlaps(bounds_[binned_[m]])) Consider(a, binned_[m]);
        }
        return;
    }
    BoundsGrid& grid = grids_[l];
    if (!gridUsed_[l]) {
        // Kept from the last phase and brought up to date by the placing, unless it went stale.
        if (grid.Stale()) {
            const std::span<const uint32_t> listed(binned_.data() + binStart_[l], binStart_[l + 1] - binStart_[l]);
            grid.Build(bounds_, listed);
            for (uint32_t slot : listed) keptIn_[slot] = static_cast<uint8_t>(l);
        }
        gridUsed_[l] = true;
    }
    for (uint32_t k = binStart_[q]; k < binStart_[q + 1]; ++k) {
        const uint32_t a = binned_[k];
        grid.ForEachOverlap(bounds_, bounds_[a], [&](uint32_t b) {
            // Within one layer every pair comes up from both sides: take it from one.
            if (self && b <= a) return;
            Consider(a, b);
        });
    }
}

void PhysicsWorld::Consider(uint32_t a, uint32_t b) {
    const LiveInfo& ia = info_[a];
    const LiveInfo& ib = info_[b];
    if (!ia.trigger && !ib.trigger) return;
    if (ia.object == ib.object) return;
    if (!ShapesTouch(a, b)) return;
    const PairKey key = ia.serial < ib.serial ? PairKey{ia.serial, ib.serial} : PairKey{ib.serial, ia.serial};
    touching_.push_back({key, a, b});
}

void PhysicsWorld::CollectEnters() {
    // Both lists are sorted: a pair of this phase that the last one did not have is new.
    enters_.clear();
    size_t j = 0;
    for (const Touching& t : touching_) {
        while (j < contacts_.size() && contacts_[j] < t.key) ++j;
        if (j < contacts_.size() && contacts_[j] == t.key) continue;
        const LiveInfo& ia = info_[t.a];
        const LiveInfo& ib = info_[t.b];
        if (ia.order < ib.order)
            enters_.push_back({ia.collider, ib.collider, ia.order, ib.order});
        else
            enters_.push_back({ib.collider, ia.collider, ib.order, ia.order});
    }
    contacts_.clear();
    for (const Touching& t : touching_) contacts_.push_back(t.key);
    std::sort(enters_.begin(), enters_.end(), [](const Enter& x, const Enter& y) {
        return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
    });
}

bool PhysicsWorld::Touches(size_t slot, Vector2 centre, float radius) {
    PlaceIfMoved(slot);
    return Touches(live_[slot], centre, radius);
}

int PhysicsWorld::OverlapCircle(Vector2 centre, float radius, int layerMask, std::span<Collider2D*> results) {
    if (inert_ || results.empty()) return 0;
    if (!(radius >= 0.f)) radius = 0.f;  // negative or NaN: a point
    // Every transform has to be read to know where it is now, so a straight pass over the dense
    // list costs less than bringing a search structure up to date would. The pass does not
    // branch on the outcome, which keeps the transform reads flowing.
    if (hits_.size() < live_.size()) hits_.resize(live_.size() + live_.size() / 2);
    const auto mask = static_cast<uint32_t>(layerMask);
    uint32_t* out = hits_.data();
    size_t found = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (i + kPrefetchAhead < live_.size() && MayHaveMoved(info_[i + kPrefetchAhead]) &&
            !info_[i + kPrefetchAhead].followed)
            live_[i + kPrefetchAhead].transform->PrefetchPlacement();
        if (MayHaveMoved(info_[i])) PlaceIfMoved(i);
        Live& live = live_[i];
        out[found] = static_cast<uint32_t>(i);
        found += Touches(live, centre, radius) & ((live.layerBit & mask) != 0);
    }
    const size_t n = std::min(found, results.size());
    const auto byOrder = [this](uint32_t a, uint32_t b) { return info_[a].order < info_[b].order; };
    std::partial_sort(out, out + n, out + found, byOrder);
    for (size_t i = 0; i < n; ++i) results[i] = info_[out[i]].collider;
    return static_cast<int>(n);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    for (int layer : {a, b})
        if (!ValidLayer(layer)) {
            Debug::LogError("[Physics2D] IgnoreLayerCollision: layer {} is outside 0..31", layer);
            return;
        }
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    // Pairs that touch now end or begin in the next physics phase; ended ones report no exit.
    if (ignore) {
        collides_[ua] &= ~(1u << b);
        collides_[ub] &= ~(1u << a);
    } else {
        collides_[ua] |= 1u << b;
        collides_[ub] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !BinsCollide(a, b);
}

uint8_t PhysicsWorld::BinOf(int layer) {
    return ValidLayer(layer) ? static_cast<uint8_t>(layer) : static_cast<uint8_t>(kOtherLayerBin);
}

void PhysicsWorld::Join(Collider2D* c) {
    if (inert_ || c->liveSlot_ != SIZE_MAX) return;
    c->world_ = this;
    c->liveSlot_ = live_.size();
    const int layer = c->layer();
    Live live{};
    live.transform = c->transform();
    live.layerBit = LayerBit(layer);
    live.cos = 1.f;
    live.reshape = true;
    live_.push_back(live);
    info_.push_back({c, c->gameObject(), ++serials_, c->creationOrder(), c->followed_,
                     c->followed_ ? kNoTicket : ListenTo(c->transform()), {}, {}, true, c->offset_, c->extent_,
                     BinOf(layer), c->kind_ == Collider2D::Kind::Circle, c->isTrigger_});
    bounds_.push_back({});
    keptIn_.push_back(kNoBin);
    watch_.push_back({kNoTicket, 1, 0});
}

void PhysicsWorld::Leave(Collider2D* c) {
    const size_t slot = c->liveSlot_;
    if (slot == SIZE_MAX) return;
    const size_t last = live_.size() - 1;
    StopListening(info_[slot].ticket);
    if (keptIn_[slot] != kNoBin) grids_[keptIn_[slot]].Remove(static_cast<uint32_t>(slot));
    if (slot != last) {
        live_[slot] = live_[last];
        info_[slot] = info_[last];
        bounds_[slot] = bounds_[last];
        info_[slot].collider->liveSlot_ = slot;
        if (keptIn_[last] != kNoBin) grids_[keptIn_[last]].Rename(static_cast<uint32_t>(last), static_cast<uint32_t>(slot));
        keptIn_[slot] = keptIn_[last];
        if (last < slotBins_.size()) slotBins_[slot] = slotBins_[last];
        watch_[slot] = {kNoTicket, 1, 0};
    }
    live_.pop_back();
    info_.pop_back();
    bounds_.pop_back();
    keptIn_.pop_back();
    watch_.pop_back();
    if (slotBins_.size() > live_.size()) slotBins_.pop_back();
    c->liveSlot_ = SIZE_MAX;
    c->world_ = nullptr;
    // Out of play, it is told nothing more, nor is anyone told of it: not even of the contacts
    // still being delivered (it may be about to be deleted).
    for (Enter& e : enters_) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
}

void PhysicsWorld::Changed(Collider2D* c) {
    const size_t slot = c->liveSlot_;
    if (slot == SIZE_MAX) return;
    LiveInfo& info = info_[slot];
    info.offset = c->offset_;
    info.extent = c->extent_;
    info.trigger = c->isTrigger_;
    const int layer = c->layer();
    info.bin = BinOf(layer);
    live_[slot].layerBit = LayerBit(layer);
    live_[slot].reshape = true;
    if (info.ticket != kNoTicket) moved_[info.ticket] = 1;
    watch_[slot].check = 1;
}

void PhysicsWorld::Follow(Collider2D* c) {
    const size_t slot = c->liveSlot_;
    if (slot == SIZE_MAX) return;
    LiveInfo& info = info_[slot];
    info.followed = c->followed_;
    // Listening to the transform only while it places the collider.
    if (info.followed) {
        StopListening(info.ticket);
        info.ticket = kNoTicket;
    } else if (info.ticket == kNoTicket) {
        info.ticket = ListenTo(c->transform());
        info.deep = true;  // its parents are looked at again at the next placing
    }
    live_[slot].reshape = true;
    watch_[slot].check = 1;
}

void PhysicsWorld::Reorder(Collider2D* c) {
    if (c->liveSlot_ != SIZE_MAX) info_[c->liveSlot_].order = c->creationOrder();
}

void PhysicsWorld::DeliverEnters() {
    // Handlers may destroy, deactivate or create objects; a collider that leaves play is cleared
    // from the list, and each side is checked again before every call.
    for (size_t k = 0; k < enters_.size(); ++k) {
        DeliverSide(k, true);
        DeliverSide(k, false);
    }
    enters_.clear();
}

void PhysicsWorld::DeliverSide(size_t pair, bool sideA) {
    for (size_t i = 0;; ++i) {
        const Enter& e = enters_[pair];
        Collider2D* self = sideA ? e.a : e.b;
        Collider2D* other = sideA ? e.b : e.a;
        if (!self || !other || !self->takesPart() || !other->takesPart()) return;
        const auto& components = self->gameObject()->components();
        if (i >= components.size()) return;
        Component* target = components[i].get();
        if (target->isActiveAndEnabled()) target->OnTriggerEnter2D(other);
    }
}

}  // namespace engine
