// The contact search against a search that looks at every pair, and the cases a grid can get
// wrong: cell edges, boxes far larger than the rest, colliders that jump far in one frame, crowds
// spread far apart, colliders leaving and coming back, and the order in which contacts are told.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {
using Tags = std::vector<std::string>;

class ContactSearch : public PhysicsTest {};

// Every enter the physics phase tells, in the order it tells them: (told, other).
struct Told {
    static inline std::vector<std::pair<Collider2D*, Collider2D*>> log;
};
struct Listener : Component {
    Collider2D* own = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override { Told::log.emplace_back(own, other); }
};

// A random scene, stepped frame after frame, with what a search over every pair expects.
class Crowd {
public:
    static constexpr int kLayers[] = {8, 9, 10};

    explicit Crowd(unsigned seed) : random_(seed) {
        // Shots ignore shots; layer 8 ignores layer 10.
        Physics2D::IgnoreLayerCollision(9, 9);
        Physics2D::IgnoreLayerCollision(8, 10);
        for (int i = 0; i < 260; ++i) Add();
    }
    ~Crowd() {
        for (Member& m : members_) DestroyImmediate(m.go);
        Physics2D::IgnoreLayerCollision(9, 9, false);
        Physics2D::IgnoreLayerCollision(8, 10, false);
    }

    // Moves, switches and replaces some members, as a battle does between two physics phases.
    void Stir() {
        for (size_t i = 0; i < members_.size(); ++i) {
            Member& m = members_[i];
            const float roll = Uniform(0.f, 1.f);
            if (roll < 0.02f) {
                DestroyImmediate(m.go);
                members_[i] = Make();
                continue;
            }
            if (roll < 0.06f) {
                m.collider->SetEnabled(!m.collider->enabled());
                if (m.collider->enabled()) ++m.stint;
            } else if (roll < 0.08f) {
                m.go->layer = kLayers[Pick(3)];
            } else if (roll < 0.09f && m.circle) {
                m.collider->SetIsTrigger(!m.collider->isTrigger());
            }
            Vector3 p = m.go->transform()->position();
            if (Uniform(0.f, 1.f) < 0.05f) {
                // A fast mover: anywhere on the field in one frame, now and then far beyond it.
                p = Uniform(0.f, 1.f) < 0.1f ? Vector3{Uniform(-400.f, 400.f), Uniform(-400.f, 400.f), 0.f} : Anywhere();
            } else {
                p += Vector3{Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f), 0.f};
            }
            m.go->transform()->SetPosition(p);
            m.go->transform()->SetRotation(m.go->transform()->localRotation() + Uniform(-10.f, 10.f));
        }
    }

    // The pairs that touch now, by what a query around every trigger circle finds: each a pair of
    // (creation order, stint) ids, the lower first.
    using Id = std::pair<int, int>;
    using Pair = std::pair<Id, Id>;
    std::set<Pair> Touching() const {
        std::set<Pair> pairs;
        std::vector<Collider2D*> found(members_.size() + 1);
        for (const Member& m : members_) {
            if (!m.circle || !m.collider->isTrigger() || !m.collider->takesPart()) continue;
            int mask = 0;
            for (int layer : kLayers)
                if (!Physics2D::GetIgnoreLayerCollision(m.go->layer, layer)) mask |= 1 << layer;
            auto* circle = static_cast<CircleCollider2D*>(m.collider);
            const Vector3 at = m.go->transform()->position();
            const float radius = circle->radius() * std::abs(m.go->transform()->localScale().x);
            const int n = Physics2D::OverlapCircleNonAlloc({at.x, at.y}, radius, found, mask);
            for (int k = 0; k < n; ++k) {
                if (found[static_cast<size_t>(k)] == m.collider) continue;
                const Id a = IdOf(m.collider), b = IdOf(found[static_cast<size_t>(k)]);
                pairs.insert(std::minmax(a, b));
            }
        }
        return pairs;
    }

    Id IdOf(const Collider2D* c) const {
        for (const Member& m : members_)
            if (m.collider == c) return {c->GetInstanceID(), m.stint};
        ADD_FAILURE() << "a contact names a collider that is not in the scene";
        return {};
    }

private:
    struct Member {
        GameObject* go;
        Collider2D* collider;
        bool circle;
        int stint = 0;  // times it came into play
    };

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    Vector3 Anywhere() { return {Uniform(-12.f, 12.f), Uniform(-12.f, 12.f), 0.f}; }

    void Add() { members_.push_back(Make()); }
    Member Make() {
        GameObject* go = CreateGameObject("Member");
        go->layer = kLayers[Pick(3)];
        go->transform()->SetPosition(Anywhere());
        go->transform()->SetRotation(Uniform(0.f, 360.f));
        const float kind = Uniform(0.f, 1.f);
        Member m{go, nullptr, kind < 0.45f};
        if (m.circle) {
            auto* c = go->AddComponent<CircleCollider2D>();
            // Mostly small; one in twenty large enough to span many cells.
            c->SetRadius(kind < 0.02f ? Uniform(3.f, 9.f) : Uniform(0.02f, 0.6f));
            c->SetIsTrigger(true);
            m.collider = c;
        } else {
            auto* b = go->AddComponent<BoxCollider2D>();
            // Boxes (no triggers) include walls across the whole field.
            b->SetSize(kind > 0.97f ? Vector2{Uniform(20.f, 40.f), 0.5f} : Vector2{Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)});
            b->SetOffset({Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f)});
            m.collider = b;
        }
        go->AddComponent<Listener>()->own = m.collider;
        return m;
    }

    std::mt19937 random_;
    std::vector<Member> members_;
};

TEST_F(ContactSearch, TellsExactlyThePairsThatBeginToTouchInCreationOrder) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Crowd crowd(seed);
        std::set<Crowd::Pair> before;
        int told = 0;
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame);
            crowd.Stir();
            Told::log.clear();
            engine.Step();
            const std::set<Crowd::Pair> now = crowd.Touching();
            std::vector<Crowd::Pair> expected;
            std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(expected));
            before = now;

            // Each new pair is told to both sides, the earlier created first, pairs in creation
            // order of their earlier collider, then of the later one.
            std::vector<Crowd::Pair> pairs;
            for (size_t k = 0; k < Told::log.size(); k += 2) {
                ASSERT_LT(k + 1, Told::log.size());
                const auto [a, b] = Told::log[k];
                EXPECT_EQ(Told::log[k + 1], std::make_pair(b, a));
                EXPECT_LT(a->GetInstanceID(), b->GetInstanceID());
                pairs.emplace_back(crowd.IdOf(a), crowd.IdOf(b));
            }
            EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
            EXPECT_EQ(pairs, expected);
            told += static_cast<int>(pairs.size());
        }
        EXPECT_GT(told, 200) << "the scene should make plenty of contacts";
    }
}

TEST_F(ContactSearch, TheSameSceneMakesTheSameContacts) {
    auto play = [this] {
        std::vector<std::pair<int, int>> order;  // creation ranks, not ids: a second run has new ids
        int first = -1;
        {
            Crowd crowd(7);
            for (int frame = 0; frame < 20; ++frame) {
                crowd.Stir();
                Told::log.clear();
                engine.Step();
                for (const auto& [self, other] : Told::log) {
                    if (first < 0) first = self->GetInstanceID();
                    order.emplace_back(self->GetInstanceID() - first, other->GetInstanceID() - first);
                }
            }
        }
        return order;
    };
    const auto first = play();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(play(), first);
}

// Boxes meet by their exact turned outlines, not by the boxes around them.
TEST_F(ContactSearch, BoxesMeetByTheirOutlines) {
    struct Case {
        const char* name;
        Vector2 at;
        float rotation;
        bool meet;
    };
    // Against a 2 x 2 box at the origin; the other box is 1 x 1.
    const Case cases[] = {
        {"edges touching", {1.5f, 0.f}, 0.f, true},
        {"a hair apart", {1.51f, 0.f}, 0.f, false},
        {"corner to corner, turned 45", {1.f + 0.7f, 1.f + 0.7f}, 45.f, false},
        {"turned corner dipping into an edge", {1.65f, 0.f}, 45.f, true},
        {"turned corner short of an edge", {1.75f, 0.f}, 45.f, false},
        {"inside", {0.2f, -0.3f}, 30.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* big = Box("Big", {0.f, 0.f}, {2.f, 2.f});
        auto* small = Box("Small", {50.f, 0.f}, {1.f, 1.f});
        small->transform()->SetRotation(c.rotation);
        engine.Step();
        MoveTo(small, c.at);
        engine.Step();
        EXPECT_EQ(Log(big).met, c.meet ? Tags{"Small"} : Tags{});
        EXPECT_EQ(Log(small).met, c.meet ? Tags{"Big"} : Tags{});
        DestroyImmediate(big->gameObject());
        DestroyImmediate(small->gameObject());
    }
}

// A shot moved far in one frame meets what it lands on, in a crowd or alone, and a wall far
// larger than everything else meets what touches it anywhere along its length.
TEST_F(ContactSearch, FastMoversAndLongWallsMeetWhereverTheyAre) {
    std::vector<CircleCollider2D*> crowd;
    for (int i = 0; i < 100; ++i)
        crowd.push_back(Circle("Enemy" + std::to_string(i), {static_cast<float>(i % 10), static_cast<float>(i / 10)}, 0.3f, 8));
    auto* shot = Circle("Shot", {-30.f, -30.f}, 0.1f, 9);
    auto* wall = Box("Wall", {0.f, 40.f}, {200.f, 1.f}, 9);
    engine.Step();
    EXPECT_TRUE(Log(shot).met.empty());

    MoveTo(shot, {7.f, 3.f});  // onto Enemy37, 40 units in one frame
    engine.Step();
    EXPECT_EQ(Log(shot).met, Tags{"Enemy37"});
    MoveTo(shot, {-25.f, 9.f});  // past everything
    engine.Step();
    MoveTo(shot, {0.15f, 9.2f});  // back onto Enemy90
    engine.Step();
    EXPECT_EQ(Log(shot).met, (Tags{"Enemy37", "Enemy90"}));

    // The far end of the wall, and a member of the crowd taken there.
    MoveTo(crowd[5], {99.f, 39.6f});
    engine.Step();
    EXPECT_EQ(Log(wall).met, Tags{"Enemy5"});
    EXPECT_EQ(Log(crowd[5]).met, Tags{"Wall"});
}

// A collider that is nowhere (its transform went to NaN) meets nothing and breaks nothing; back
// in place it meets again.
TEST_F(ContactSearch, AColliderThatIsNowhereMeetsNothing) {
    auto* lost = Circle("Lost", {0.f, 0.f}, 0.5f);
    auto* other = Circle("Other", {0.2f, 0.f}, 0.5f);
    auto* third = Circle("Third", {5.f, 0.f}, 0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    lost->transform()->SetPosition({nan, 0.f, 0.f});
    engine.Step();
    MoveTo(third, {0.3f, 0.f});
    engine.Step();
    EXPECT_TRUE(Log(lost).met.empty());
    EXPECT_EQ(Log(other).met, Tags{"Third"});

    MoveTo(lost, {0.f, 0.f});
    engine.Step();
    EXPECT_EQ(Log(lost).met, (Tags{"Other", "Third"}));
}

}  // namespace
