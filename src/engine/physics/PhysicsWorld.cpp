#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Box2D cannot hold a box without area; a zero-sized one becomes this small instead.
constexpr float kMinHalfExtent = 1e-5f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A layer outside 0..31 is on no mask.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount ? 1u << layer : 0u; }
}  // namespace

// The Box2D world and the two callbacks it drives. The listener only records: game code never
// runs while the world is locked.
struct PhysicsWorld::Box2D final : b2ContactFilter, b2ContactListener {
    explicit Box2D(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0.f, 0.f)) {
        world.SetAllowSleeping(false);  // a sleeping pair is never tested again, even when moved
        world.SetContinuousPhysics(false);
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    // Only pairs that can be reported: a trigger on one side at least, two different objects,
    // layers that collide.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        if (a->gameObject() == b->gameObject()) return false;
        if (!a->isTrigger() && !b->isTrigger()) return false;
        return owner.LayersCollide(a->layer(), b->layer());
    }

    void BeginContact(b2Contact* contact) override {
        owner.enters_.push_back({ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())});
    }

    PhysicsWorld& owner;
    b2World world;
};

[[gnu::always_inline]] inline void PhysicsWorld::Place(Live& live, LiveInfo& info) {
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
    const Placement now{{p.x, p.y}, rotation, {s.x, s.y}};
    // Bit for bit: cheaper than float compares, and a spurious difference (-0 for 0) only costs
    // working the shape out again.
    static_assert(sizeof(Placement) == 5 * sizeof(float));
    if (live.reshape || std::memcmp(&now, &live.placed, sizeof now) != 0) Replace(live, info, now);
}

// Out of line: queries mostly find nothing changed.
[[gnu::noinline]] void PhysicsWorld::Replace(Live& live, LiveInfo& info, const Placement& now) {
    const bool resize = live.reshape || now.scale != live.placed.scale;
    if (live.reshape || now.rotation != live.placed.rotation) {
        const float radians = std::fmod(now.rotation, 360.f) * Mathf::Deg2Rad;
        live.cos = std::cos(radians);
        live.sin = std::sin(radians);
    }
    live.placed = now;
    live.reshape = false;
    info.bodyStale = true;
    if (resize) {
        info.fixtureStale = true;
        const Vector2 scale = now.scale;
        if (info.circle)
            live.radius = std::max(0.f, info.extent.x) * std::max(std::abs(scale.x), std::abs(scale.y));
        else
            live.halfExtents = {std::max(kMinHalfExtent, std::abs(info.extent.x * scale.x) * 0.5f),
                                std::max(kMinHalfExtent, std::abs(info.extent.y * scale.y) * 0.5f)};
    }
    const Vector2 local = info.offset * now.scale;
    live.centre = now.position + Vector2{local.x * live.cos - local.y * live.sin, local.x * live.sin + local.y * live.cos};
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

PhysicsWorld::PhysicsWorld() : b2_(std::make_unique<Box2D>(*this)) {
    collides_.fill(~0u);
    if (current_) {
        inert_ = true;
        Debug::LogError("[PhysicsWorld] the engine already has a physics world; this one stays idle");
        return;
    }
    current_ = this;
    enters_.reserve(256);
    // Colliders enabled before the world was added join it now.
    if (Engine* e = Engine::Current())
        e->ForEachLoadedObject([&](GameObject* go) {
            for (const auto& comp : go->components()) {
                auto* c = dynamic_cast<Collider2D*>(comp.get());
                if (c && c->wantsPlay_ && !c->world_) {
                    c->world_ = this;
                    Join(c);
                }
            }
        });
}

PhysicsWorld::~PhysicsWorld() {
    if (current_ == this) current_ = nullptr;
    // Colliders outliving the world (the engine deletes objects first, but a test may not) must
    // not keep pointers into it.
    for (b2Body* b = b2_->world.GetBodyList(); b; b = b->GetNext()) {
        auto* c = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->fixture_ = nullptr;
        c->liveSlot_ = SIZE_MAX;
    }
}

void PhysicsWorld::OnPhysics() {
    if (inert_) return;
    for (size_t i = 0; i < live_.size(); ++i) {
        Live& live = live_[i];
        LiveInfo& info = info_[i];
        Place(live, info);
        if (info.bodyStale) PutBody(live, info);
        const int layer = info.collider->layer();
        live.layerBit = LayerBit(layer);
        if (layer != info.collider->filteredLayer_) {
            info.collider->filteredLayer_ = layer;
            info.collider->fixture_->Refilter();
        }
    }
    // Box2D looks for new pairs before a step only when bodies were added or moved; pairs that a
    // refilter allows again (layer changes) would wait for a simulated step. Looking now lets
    // this step report every pair that begins this frame.
    const_cast<b2ContactManager&>(b2_->world.GetContactManager()).FindNewContacts();
    // Bodies are placed, not simulated: a step of zero time only updates the contacts.
    b2_->world.Step(0.f, 1, 1);
    DeliverEnters();
}

void PhysicsWorld::PutBody(const Live& live, LiveInfo& info) {
    Collider2D* c = info.collider;
    const Vector2 local = info.offset * live.placed.scale;
    if (info.fixtureStale) {
        // Changed in place: a new fixture would end the contacts it has and report them anew.
        b2Shape* shape = c->fixture_->GetShape();
        if (info.circle) {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p.Set(local.x, local.y);
            circle->m_radius = live.radius;
        } else {
            auto* box = static_cast<b2PolygonShape*>(shape);
            box->SetAsBox(live.halfExtents.x, live.halfExtents.y, b2Vec2(local.x, local.y), 0.f);
            box->m_radius = 0.f;  // no skin: boxes touch exactly where their edges meet
        }
        info.fixtureStale = false;
    }
    // Also brings the fixture's broad-phase box up to date after a change of shape.
    c->body_->SetTransform(b2Vec2(live.placed.position.x, live.placed.position.y),
                           std::fmod(live.placed.rotation, 360.f) * Mathf::Deg2Rad);
    info.bodyStale = false;
}

bool PhysicsWorld::Touches(size_t slot, Vector2 centre, float radius) {
    Place(live_[slot], info_[slot]);
    return Touches(live_[slot], centre, radius);
}

int PhysicsWorld::OverlapCircle(Vector2 centre, float radius, int layerMask, std::span<Collider2D*> results) {
    if (inert_ || results.empty()) return 0;
    if (!(radius >= 0.f)) radius = 0.f;  // negative or NaN: a point
    // Every transform has to be read to know where it is now, so a straight pass over the dense
    // list costs less than bringing the bodies up to date for a broad-phase query would. The
    // pass does not branch on the outcome, which keeps the transform reads flowing.
    if (hits_.size() < live_.size()) hits_.resize(live_.size() + live_.size() / 2);
    const auto mask = static_cast<uint32_t>(layerMask);
    uint32_t* out = hits_.data();
    size_t found = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        Live& live = live_[i];
        Place(live, info_[i]);
        out[found] = static_cast<uint32_t>(i);
        found += Touches(live, centre, radius) & ((live.layerBit & mask) != 0);
    }
    const size_t n = std::min(found, results.size());
    const auto byOrder = [this](uint32_t a, uint32_t b) { return info_[a].order < info_[b].order; };
    std::partial_sort(out, out + n, out + found, byOrder);
    for (size_t i = 0; i < n; ++i) results[i] = info_[out[i]].collider;
    return static_cast<int>(n);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return true;
    return (collides_[static_cast<size_t>(a)] >> b & 1u) != 0;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    for (int layer : {a, b})
        if (layer < 0 || layer >= LayerMask::kLayerCount) {
            Debug::LogError("[Physics2D] IgnoreLayerCollision: layer {} is outside 0..31", layer);
            return;
        }
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        collides_[ua] &= ~(1u << b);
        collides_[ub] &= ~(1u << a);
    } else {
        collides_[ua] |= 1u << b;
        collides_[ub] |= 1u << a;
    }
    // Existing contacts are filtered again in the next step; ended ones report no exit.
    for (LiveInfo& info : info_) info.collider->fixture_->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

void PhysicsWorld::Join(Collider2D* c) {
    if (inert_) return;
    if (!c->body_) CreateBody(c);
    if (c->liveSlot_ != SIZE_MAX) return;
    c->liveSlot_ = live_.size();
    Live live{};
    live.transform = c->transform();
    live.layerBit = LayerBit(c->layer());
    live.cos = 1.f;
    live.reshape = true;
    live_.push_back(live);
    info_.push_back({c, c->GetInstanceID(), c->offset_, c->extent_, c->kind_ == Collider2D::Kind::Circle, true, true});
    if (c->filteredLayer_ != c->layer()) {
        c->filteredLayer_ = c->layer();
        c->fixture_->Refilter();
    }
    // Placed before entering the broad phase, so a pooled object reused elsewhere is never seen
    // at its old place.
    Place(live_.back(), info_.back());
    PutBody(live_.back(), info_.back());
    c->body_->SetEnabled(true);
}

void PhysicsWorld::Leave(Collider2D* c) {
    if (c->liveSlot_ == SIZE_MAX) return;
    // Leaving the broad phase ends the collider's contacts, so coming back is a new enter.
    c->body_->SetEnabled(false);
    live_[c->liveSlot_] = live_.back();
    info_[c->liveSlot_] = info_.back();
    info_[c->liveSlot_].collider->liveSlot_ = c->liveSlot_;
    live_.pop_back();
    info_.pop_back();
    c->liveSlot_ = SIZE_MAX;
}

void PhysicsWorld::Forget(Collider2D* c) {
    Leave(c);
    if (c->body_) b2_->world.DestroyBody(c->body_);
    c->body_ = nullptr;
    c->fixture_ = nullptr;
    c->world_ = nullptr;
    for (Enter& e : enters_) {
        if (e.a == c) e.a = nullptr;
        if (e.b == c) e.b = nullptr;
    }
}

void PhysicsWorld::Reshaped(Collider2D* c) {
    if (c->liveSlot_ == SIZE_MAX) return;
    info_[c->liveSlot_].offset = c->offset_;
    info_[c->liveSlot_].extent = c->extent_;
    live_[c->liveSlot_].reshape = true;
}

void PhysicsWorld::Refiltered(Collider2D* c) {
    if (c->fixture_) c->fixture_->Refilter();
}

void PhysicsWorld::CreateBody(Collider2D* c) {
    b2BodyDef def;
    def.type = b2_dynamicBody;  // Box2D pairs sensors only when one body is dynamic
    def.gravityScale = 0.f;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->body_ = b2_->world.CreateBody(&def);

    b2CircleShape circle;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = c->kind_ == Collider2D::Kind::Circle ? static_cast<b2Shape*>(&circle) : &box;
    fixture.isSensor = true;  // contacts are reported, never resolved
    fixture.density = 0.f;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = c->body_->CreateFixture(&fixture);
    c->filteredLayer_ = c->layer();
}

void PhysicsWorld::DeliverEnters() {
    // Handlers may destroy, deactivate or create objects; Forget clears pointers to colliders
    // that go away, and each side is checked again before every call.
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
