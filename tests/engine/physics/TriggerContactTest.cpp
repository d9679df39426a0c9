#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {
using Tags = std::vector<std::string>;

class TriggerContact : public PhysicsTest {};

TEST_F(TriggerContact, EnterReachesBothSidesOncePerMeeting) {
    auto* shot = Circle("Shot", {0.f, 0.f});
    auto* enemy = Box("Enemy", {5.f, 0.f}, {1.f, 1.f});
    engine.Step();
    EXPECT_TRUE(Log(shot).met.empty());

    // Moved between frames: the next physics phase reports it, not the one after.
    MoveTo(enemy, {0.8f, 0.f});
    engine.Step();
    EXPECT_EQ(Log(shot).met, Tags{"Enemy"});
    EXPECT_EQ(Log(enemy).met, Tags{"Shot"});

    // Still overlapping, also while moving or growing inside the other.
    for (float x : {0.6f, 0.4f, 0.2f}) {
        MoveTo(enemy, {x, 0.f});
        engine.Step();
    }
    enemy->transform()->SetLocalScale({1.5f, 1.5f, 1.f});
    engine.Step();
    enemy->transform()->SetLocalScale({1.f, 1.f, 1.f});
    EXPECT_EQ(Log(shot).met.size(), 1u);
    EXPECT_EQ(Log(enemy).met.size(), 1u);

    // Apart (far, or by a hair so the broad phase still pairs them) and back: a new meeting.
    MoveTo(enemy, {5.f, 0.f});
    engine.Step();
    MoveTo(enemy, {0.f, 0.9f});
    engine.Step();
    EXPECT_EQ(Log(shot).met, (Tags{"Enemy", "Enemy"}));
    MoveTo(enemy, {0.f, 1.02f});
    engine.Step();
    MoveTo(enemy, {0.f, 0.98f});
    engine.Step();
    EXPECT_EQ(Log(shot).met, (Tags{"Enemy", "Enemy", "Enemy"}));
    EXPECT_EQ(Log(enemy).met, (Tags{"Shot", "Shot", "Shot"}));
}

TEST_F(TriggerContact, EveryEnabledComponentOfTheObjectIsTold) {
    auto* shot = Circle("Shot", {0.f, 0.f});
    auto* second = shot->gameObject()->AddComponent<ContactLog>();
    auto* disabled = shot->gameObject()->AddComponent<ContactLog>();
    disabled->SetEnabled(false);
    Circle("Enemy", {0.5f, 0.f});
    engine.Step();
    EXPECT_EQ(Log(shot).met, Tags{"Enemy"});
    EXPECT_EQ(second->met, Tags{"Enemy"});
    EXPECT_TRUE(disabled->met.empty());
}

TEST_F(TriggerContact, APairNeedsATriggerAndTwoObjects) {
    struct Case {
        bool triggerA, triggerB;
        bool entered;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                          Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "triggers " << c.triggerA << " " << c.triggerB);
        auto* a = Circle("A", {0.f, 0.f});
        auto* b = Circle("B", {10.f, 0.f});
        a->SetIsTrigger(c.triggerA);
        b->SetIsTrigger(c.triggerB);
        engine.Step();
        MoveTo(b, {0.5f, 0.f});
        engine.Step();
        EXPECT_EQ(Log(a).met.size(), c.entered ? 1u : 0u);
        EXPECT_EQ(Log(b).met.size(), c.entered ? 1u : 0u);
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }

    // Two colliders of one object never meet each other.
    auto* self = Circle("Self", {20.f, 0.f});
    self->gameObject()->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    engine.Step();
    EXPECT_TRUE(Log(self).met.empty());
}

TEST_F(TriggerContact, IgnoredLayersMakeNoContactsUntilAllowedAgain) {
    auto* shot = Circle("Shot", {0.f, 0.f}, 0.5f, 8);
    auto* enemy = Circle("Enemy", {5.f, 0.f}, 0.5f, 9);
    Physics2D::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    MoveTo(enemy, {0.5f, 0.f});
    engine.StepFrames(2);
    EXPECT_TRUE(Log(shot).met.empty());

    // Allowed again while they overlap: the pair starts now.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    engine.Step();
    EXPECT_EQ(Log(shot).met, Tags{"Enemy"});

    // Moving an object to an ignored layer ends the contact; moving it back starts a new one.
    Physics2D::IgnoreLayerCollision(8, 10);
    enemy->gameObject()->layer = 10;
    engine.Step();
    enemy->gameObject()->layer = 9;
    engine.Step();
    EXPECT_EQ(Log(shot).met, (Tags{"Enemy", "Enemy"}));
}

// The ways a collider leaves play and comes back.
struct Switch {
    const char* name;
    void (*off)(Collider2D*);
    void (*on)(Collider2D*);
};
const Switch kSwitches[] = {
    {"collider disabled", [](Collider2D* c) { c->SetEnabled(false); }, [](Collider2D* c) { c->SetEnabled(true); }},
    {"object inactive", [](Collider2D* c) { c->gameObject()->SetActive(false); },
     [](Collider2D* c) { c->gameObject()->SetActive(true); }},
    {"parent inactive", [](Collider2D* c) { c->transform()->parent()->gameObject()->SetActive(false); },
     [](Collider2D* c) { c->transform()->parent()->gameObject()->SetActive(true); }},
};

TEST_F(TriggerContact, AColliderOutOfPlayIsNeitherFoundNorMetAndComesBack) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        GameObject* holder = CreateGameObject("Holder");
        auto* ally = Circle("Ally", {0.f, 0.f});
        ally->transform()->SetParent(holder->transform());
        auto* enemy = Circle("Enemy", {10.f, 0.f});
        engine.Step();

        s.off(ally);
        EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f}), nullptr);
        MoveTo(enemy, {0.5f, 0.f});
        engine.StepFrames(2);
        EXPECT_TRUE(Log(ally).met.empty());
        EXPECT_TRUE(Log(enemy).met.empty());

        // Back while overlapping: found at once, met in the next physics phase.
        s.on(ally);
        EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f}), ally);
        engine.Step();
        EXPECT_EQ(Log(ally).met, Tags{"Enemy"});
        EXPECT_EQ(Log(enemy).met, Tags{"Ally"});

        // Off and on again in one frame, still overlapping: a new meeting.
        s.off(ally);
        s.on(ally);
        engine.Step();
        EXPECT_EQ(Log(enemy).met, (Tags{"Ally", "Ally"}));

        DestroyImmediate(holder);
        DestroyImmediate(enemy->gameObject());
    }
}

// What a handler does to the objects of the pair it was told about.
enum class Removal { Destroy, DestroyImmediate, Deactivate };
void Remove(GameObject* go, Removal how) {
    switch (how) {
        case Removal::Destroy: Destroy(go); break;
        case Removal::DestroyImmediate: DestroyImmediate(go); break;
        case Removal::Deactivate: go->SetActive(false); break;
    }
}
const Removal kRemovals[] = {Removal::Destroy, Removal::DestroyImmediate, Removal::Deactivate};

TEST_F(TriggerContact, AShotThatRemovesItselfOnItsFirstEnemyMeetsOnlyThatOne) {
    for (Removal how : kRemovals) {
        SCOPED_TRACE(static_cast<int>(how));
        // Three enemies reached in the same step.
        std::vector<Collider2D*> enemies;
        for (float y : {-0.3f, 0.f, 0.3f}) enemies.push_back(Circle("Enemy", {0.f, y}, 0.4f));
        int shotHits = 0, enemyHits = 0;
        for (Collider2D* e : enemies)
            Log(e).react = [&](ContactLog&, Collider2D* other) { enemyHits += other->CompareTag("Shot"); };
        auto* shot = Circle("Shot", {10.f, 0.f}, 0.2f);
        Log(shot).react = [&](ContactLog& self, Collider2D*) {
            ++shotHits;
            Remove(self.gameObject(), how);
        };
        engine.Step();
        MoveTo(shot, {0.f, 0.f});
        engine.Step();
        EXPECT_EQ(shotHits, 1);
        // The enemy may be told before the shot is; after the shot is gone none is.
        EXPECT_LE(enemyHits, 1);

        engine.Step();
        EXPECT_EQ(shotHits, 1);
        for (Collider2D* e : enemies) DestroyImmediate(e->gameObject());
    }
}

TEST_F(TriggerContact, AHandlerMayRemoveTheOtherSideAndBothSides) {
    for (Removal how : kRemovals) {
        SCOPED_TRACE(static_cast<int>(how));
        // Two shots reach one enemy in the same step; the first to be told removes the enemy.
        auto* enemy = Circle("Enemy", {10.f, 0.f});
        int kills = 0, shotsTold = 0;
        auto killer = [&](ContactLog&, Collider2D* other) {
            ++shotsTold;
            if (other->CompareTag("Enemy")) {
                ++kills;
                Remove(other->gameObject(), how);
            }
        };
        auto* s1 = Circle("Shot", {0.f, 0.45f}, 0.3f);
        auto* s2 = Circle("Shot", {0.f, -0.45f}, 0.3f);
        Log(s1).react = killer;
        Log(s2).react = killer;
        engine.Step();
        MoveTo(enemy, {0.f, 0.f});
        engine.Step();
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(shotsTold, 1);
        for (Collider2D* s : {s1, s2}) DestroyImmediate(s->gameObject());
        if (how == Removal::Deactivate) DestroyImmediate(enemy->gameObject());
        engine.Step();
    }

    // Each side of a pair removes both objects; whichever is told first ends the pair.
    for (Removal how : kRemovals) {
        SCOPED_TRACE(static_cast<int>(how));
        int told = 0;
        auto both = [&](ContactLog& self, Collider2D* other) {
            ++told;
            GameObject* mine = self.gameObject();
            Remove(other->gameObject(), how);
            Remove(mine, how);
        };
        auto* a = Circle("A", {0.f, 0.f});
        auto* b = Circle("B", {10.f, 0.f});
        Log(a).react = both;
        Log(b).react = both;
        engine.Step();
        MoveTo(b, {0.f, 0.f});
        engine.StepFrames(2);
        EXPECT_EQ(told, 1);
        if (how == Removal::Deactivate) {
            DestroyImmediate(a->gameObject());
            DestroyImmediate(b->gameObject());
        }
    }
}

TEST_F(TriggerContact, ADeferredDestroyEndsContactsOfTheObjectAndItsChildrenAtOnce) {
    GameObject* parent = CreateGameObject("Parent");
    auto* child = Circle("Child", {0.f, 0.f});
    child->transform()->SetParent(parent->transform());
    auto* bomb = Circle("Bomb", {10.f, 0.f});
    engine.Step();

    // Destroyed between frames: gone at the end of the next one, after its physics phase.
    Destroy(parent);
    MoveTo(bomb, {0.f, 0.f});
    EXPECT_FALSE(child->takesPart());
    // Queries still find it until it is gone, as the mobile engine's do.
    EXPECT_EQ(Found({0.f, 0.f}, 0.1f), (std::vector<std::string>{"Child", "Bomb"}));
    engine.Step();
    EXPECT_TRUE(Log(bomb).met.empty());
    EXPECT_EQ(Found({0.f, 0.f}, 0.1f), std::vector<std::string>{"Bomb"});
    EXPECT_EQ(world->liveColliderCount(), 1u);
}

}  // namespace
