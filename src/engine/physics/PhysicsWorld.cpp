#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/log/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
// Box2D cannot hold a box without area; a zero-sized one becomes this small instead.
constexpr float kMinHalfExtent = 1e-5f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

// The Box2D world with the three callbacks it drives: the contact filter, the contact listener
// (which only records; game code never runs while the world is locked) and the query callback.
struct PhysicsWorld::Box2D final : b2ContactFilter, b2ContactListener, b2QueryCallback {
    explicit Box2D(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0.f, 0.f)) {
        world.SetAllowSleeping(false);  // a sleeping pair is never re-tested, even when teleported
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
        if (!a->isTrigger && !b->isTrigger) return false;
        return owner.LayersCollide(a->layer(), b->layer());
    }

    void BeginContact(b2Contact* contact) override {
        owner.enters_.push_back({ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())});
    }

    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (LayerMask(queryMask).Contains(c->layer()) && c->takesPart() && Touches(*c, queryCentre, queryRadius))
            owner.hits_.push_back(c);
        return true;
    }

    PhysicsWorld& owner;
    b2World world;
    Vector2 queryCentre;
    float queryRadius = 0.f;
    int queryMask = 0;
};

PhysicsWorld::PhysicsWorld() : b2_(std::make_unique<Box2D>(*this)) {
    collides_.fill(~0u);
    if (current_) {
        inert_ = true;
        Debug::LogError("[PhysicsWorld] the engine already has a physics world; this one stays idle");
        return;
    }
    current_ = this;
    hits_.reserve(256);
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
    SyncTransforms();
    // Teleported bodies make new pairs only when the broad phase looks for them, which Box2D does
    // at the end of a simulated step; looking now lets this step report them, not the next one.
    const_cast<b2ContactManager&>(b2_->world.GetContactManager()).FindNewContacts();
    // Bodies are placed, not simulated: a step of zero time only updates the contacts.
    b2_->world.Step(0.f, 1, 1);
    lastEnterCount_ = enters_.size();
    DeliverEnters();
}

void PhysicsWorld::SyncTransforms() {
    for (Collider2D* c : live_) Sync(c);
}

void PhysicsWorld::Sync(Collider2D* c) {
    const Transform* t = c->transform();
    const Vector3 p = t->position();
    const float rotation = t->rotation();
    const Vector3 s = t->lossyScale();
    const Vector2 position{p.x, p.y}, scale{s.x, s.y}, extent = c->extent();
    Collider2D::SyncedState& st = c->synced_;

    const bool reshaped = scale != st.scale || c->offset != st.offset || extent != st.extent;
    const bool moved = position != st.position || rotation != st.rotation;
    if (reshaped) {
        st.scale = scale;
        st.offset = c->offset;
        st.extent = extent;
        // Changed in place: a new fixture would end the contacts it has and report them anew.
        const b2Vec2 centre(c->offset.x * scale.x, c->offset.y * scale.y);
        b2Shape* shape = c->fixture_->GetShape();
        if (c->kind_ == Collider2D::Kind::Circle) {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = centre;
            circle->m_radius = std::max(0.f, extent.x) * std::max(std::abs(scale.x), std::abs(scale.y));
            c->shape_.radius = circle->m_radius;
        } else {
            const float hx = std::max(kMinHalfExtent, std::abs(extent.x * scale.x) * 0.5f);
            const float hy = std::max(kMinHalfExtent, std::abs(extent.y * scale.y) * 0.5f);
            auto* box = static_cast<b2PolygonShape*>(shape);
            box->SetAsBox(hx, hy, centre, 0.f);
            box->m_radius = 0.f;  // no skin: boxes touch exactly where their edges meet
            c->shape_.halfExtents = {hx, hy};
        }
    }
    if (moved || reshaped) {
        st.position = position;
        st.rotation = rotation;
        c->body_->SetTransform(b2Vec2(position.x, position.y), std::fmod(rotation, 360.f) * kDeg2Rad);
        const b2Transform& xf = c->body_->GetTransform();
        const b2Vec2 localCentre(c->offset.x * scale.x, c->offset.y * scale.y);
        const b2Vec2 centre = b2Mul(xf, localCentre);
        c->shape_.centre = {centre.x, centre.y};
        c->shape_.cos = xf.q.c;
        c->shape_.sin = xf.q.s;
    }
    const int layer = c->layer();
    if (layer != st.layer || c->isTrigger != st.trigger) {
        st.layer = layer;
        st.trigger = c->isTrigger;
        c->fixture_->Refilter();
    }
}

bool PhysicsWorld::Touches(const Collider2D& c, Vector2 centre, float radius) {
    const Collider2D::WorldShape& s = c.shape_;
    const Vector2 d = centre - s.centre;
    if (c.kind_ == Collider2D::Kind::Circle) {
        const float reach = s.radius + radius;
        return d.SqrMagnitude() <= reach * reach;
    }
    // Into the box's own axes, then the distance to the nearest point of the box.
    const float lx = d.x * s.cos + d.y * s.sin;
    const float ly = -d.x * s.sin + d.y * s.cos;
    const float ox = lx - std::clamp(lx, -s.halfExtents.x, s.halfExtents.x);
    const float oy = ly - std::clamp(ly, -s.halfExtents.y, s.halfExtents.y);
    return ox * ox + oy * oy <= radius * radius;
}

int PhysicsWorld::OverlapCircle(Vector2 centre, float radius, int layerMask, std::span<Collider2D*> results) {
    if (inert_ || results.empty()) return 0;
    if (!(radius >= 0.f)) radius = 0.f;  // negative or NaN: a point
    SyncTransforms();
    hits_.clear();
    b2_->queryCentre = centre;
    b2_->queryRadius = radius;
    b2_->queryMask = layerMask;
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    b2_->world.QueryAABB(b2_.get(), box);
    // The tree's order depends on its history; creation order does not.
    std::sort(hits_.begin(), hits_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    const size_t n = std::min(hits_.size(), results.size());
    std::copy_n(hits_.begin(), n, results.begin());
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
    for (Collider2D* c : live_) c->fixture_->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

void PhysicsWorld::Join(Collider2D* c) {
    if (inert_) return;
    if (!c->body_) CreateBody(c);
    if (c->liveSlot_ != SIZE_MAX) return;
    // Placed before entering the broad phase, so a pooled object reused elsewhere is never seen
    // at its old place.
    Sync(c);
    c->body_->SetEnabled(true);
    c->liveSlot_ = live_.size();
    live_.push_back(c);
}

void PhysicsWorld::Leave(Collider2D* c) {
    if (c->liveSlot_ == SIZE_MAX) return;
    // Leaving the broad phase ends the collider's contacts, so coming back is a new enter.
    c->body_->SetEnabled(false);
    Collider2D* last = live_.back();
    live_[c->liveSlot_] = last;
    last->liveSlot_ = c->liveSlot_;
    live_.pop_back();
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

    // Forces the first sync to build the shape and place the body.
    c->synced_ = {};
    c->synced_.extent = {std::numeric_limits<float>::quiet_NaN(), 0.f};
    c->synced_.layer = c->layer();
    c->synced_.trigger = c->isTrigger;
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
