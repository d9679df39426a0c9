#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// A pooled effect that resets itself when enabled, as the game's pooled objects do.
struct Effect : Component {
    // Never reset, so it counts activations over the instance's whole life, while ticks restarts
    // with each one.
    int enables = 0;
    int ticks = 0;
    Vector3 enabledAt;
    float enabledRotation = 0.f;
    void OnEnable() override {
        ++enables;
        ticks = 0;
        // Copied inside the hook, so a test can tell whether the place was set before activation
        // or only afterwards.
        enabledAt = transform()->position();
        enabledRotation = transform()->rotation();
    }
    void Update() override { ++ticks; }
};

GameObject* BuildEffect(const char* name) {
    auto* go = CreateGameObject(name);
    go->AddComponent<Effect>();
    return go;
}

class ObjectPoolTest : public ::testing::Test {
protected:
    Engine e;
    // TemplateOf is compared with the address of this member, so two templates with equal builders
    // still count as different.
    Template shot{"Shot", [] { return BuildEffect("Shot"); }};
    Template blood{"Blood", [] { return BuildEffect("Blood"); }};
};

}  // namespace

TEST_F(ObjectPoolTest, SpawnMakesAnActiveInstanceWhereAsked) {
    GameObject* a = ObjectPool::Spawn(shot, {1.f, 2.f, 0.f}, 90.f);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->position(), Vector3(1.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(a->transform()->rotation(), 90.f);
    // Exactly one: building the object must not count as an activation before Spawn has placed it.
    EXPECT_EQ(a->GetComponent<Effect>()->enables, 1);
    EXPECT_EQ(a->GetComponent<Effect>()->enabledAt, Vector3(1.f, 2.f, 0.f));
    EXPECT_EQ(ObjectPool::TemplateOf(a), &shot);
    EXPECT_TRUE(ObjectPool::IsSpawned(a));
    // Kept under the pool's own root object.
    EXPECT_EQ(a->transform()->parent()->gameObject(), FindGameObjectByPath("ObjectPool"));
}

TEST_F(ObjectPoolTest, ADespawnedInstanceIsReusedForItsOwnTemplateOnly) {
    GameObject* first = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    auto* effect = first->GetComponent<Effect>();
    e.StepFrames(3);
    EXPECT_EQ(effect->ticks, 3);

    ObjectPool::Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(ObjectPool::IsSpawned(first));
    // Two frames pass while the instance is idle; ticks staying at 3 shows that neither reached
    // it.
    e.StepFrames(2);
    EXPECT_EQ(effect->ticks, 3);  // an instance in the pool gets no per-frame hook

    GameObject* other = ObjectPool::Spawn(blood, {0.f, 0.f, 0.f});
    EXPECT_NE(other, first);

    GameObject* again = ObjectPool::Spawn(shot, {4.f, -1.f, 0.f}, 45.f);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    // OnEnable ran again, after the new place was set.
    EXPECT_EQ(effect->enables, 2);
    // OnEnable reset the 3 earlier ticks, and no frame has run since.
    EXPECT_EQ(effect->ticks, 0);
    EXPECT_EQ(effect->enabledAt, Vector3(4.f, -1.f, 0.f));
    EXPECT_FLOAT_EQ(effect->enabledRotation, 45.f);

    // Both out now: the next one is new.
    GameObject* third = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    EXPECT_NE(third, first);
    ObjectPool* pool = ObjectPool::Current();
    // Counts the instances that exist, in use or idle: the reused first one and the third.
    EXPECT_EQ(pool->InstanceCount(shot), 2);
    EXPECT_EQ(pool->InstanceCount(blood), 1);
    EXPECT_EQ(pool->InactiveCount(shot), 0);
}

TEST_F(ObjectPoolTest, DespawningTwiceNeverHandsOneInstanceToTwoCallers) {
    LogCapture log;
    GameObject* a = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    // A shot touching two enemies in one step returns itself twice.
    ObjectPool::Despawn(a);
    // If this call stored the instance a second time, the two spawns below would both receive it.
    ObjectPool::Despawn(a);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already back in the pool"));

    GameObject* x = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    GameObject* y = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    EXPECT_EQ(x, a);
    EXPECT_NE(y, a);
    EXPECT_TRUE(x->activeSelf());
    EXPECT_TRUE(y->activeSelf());
}

TEST_F(ObjectPoolTest, DespawningAnObjectNotFromThePoolWarnsAndOnlyHidesIt) {
    LogCapture log;
    GameObject* hit = CreateGameObject("HitEffect");
    ObjectPool::Despawn(hit);
    // Null is accepted without a crash; the warning checked below belongs to HitEffect.
    ObjectPool::Despawn(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'HitEffect' was not spawned from a pool"));
    EXPECT_FALSE(hit->activeSelf());
    // It is not adopted for reuse.
    GameObject* s = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    EXPECT_NE(s, hit);
    EXPECT_FALSE(hit->activeSelf());
}

TEST_F(ObjectPoolTest, AnInstanceThatSwitchedItselfOffIsReusedToo) {
    GameObject* a = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    // Despawn is never called, so the pool has to notice by itself that the instance is inactive.
    a->SetActive(false);
    EXPECT_EQ(ObjectPool::Spawn(shot, {1.f, 0.f, 0.f}), a);
    EXPECT_EQ(a->GetComponent<Effect>()->enables, 2);
}

TEST_F(ObjectPoolTest, DestroyedInstancesAreNotReused) {
    GameObject* a = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    ObjectPool::Despawn(a);
    // Destroy is deferred: the object still exists, inactive and idle, until the step below, which
    // makes it a tempting candidate for the next Spawn.
    Destroy(a);
    GameObject* b = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});  // a is going: not handed out
    EXPECT_NE(b, a);
    e.Step();
    ObjectPool::Despawn(b);
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), b);
    // Only b is left; the destroyed instance has dropped out of the count.
    EXPECT_EQ(ObjectPool::Current()->InstanceCount(shot), 1);
}

// Which instance comes back decides where a shot stands in the order of contacts, so it is always
// the first one back in the order the instances were made, however many are out meanwhile; one
// destroyed elsewhere gives its place to the last one made.
TEST_F(ObjectPoolTest, TheFirstInstanceMadeThatIsBackIsReusedFirst) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}));
    ObjectPool::Despawn(out[3]);
    ObjectPool::Despawn(out[1]);
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), out[1]);
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), out[3]);
    GameObject* sixth = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    EXPECT_EQ(std::find(out.begin(), out.end(), sixth), out.end());

    Destroy(out[0]);
    e.Step();
    ObjectPool::Despawn(out[4]);
    ObjectPool::Despawn(out[2]);
    ObjectPool::Despawn(sixth);
    // The sixth took the first one's place.
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), sixth);
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), out[2]);
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), out[4]);
    EXPECT_EQ(ObjectPool::Current()->InstanceCount(shot), 5);
}

TEST_F(ObjectPoolTest, AnInstanceMovedElsewhereReturnsUnderThePool) {
    GameObject* holder = CreateGameObject("Turret");
    GameObject* a = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    Transform* poolRoot = a->transform()->parent();
    // Now a child of the turret, the instance would be destroyed with it unless Despawn moved it
    // back.
    a->transform()->SetParent(holder->transform());
    ObjectPool::Despawn(a);
    EXPECT_EQ(a->transform()->parent(), poolRoot);
    // Its old parent can go without taking the pooled instance along.
    Destroy(holder);
    e.Step();
    EXPECT_EQ(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}), a);
}

TEST_F(ObjectPoolTest, PooledObjectsGoAwayWithTheirScene) {
    SceneManager::RegisterScene("Game", [](Scene&) {});
    SceneManager::RegisterScene("Other", [](Scene&) {});
    SceneManager::LoadSceneNow("Game");
    GameObject* a = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    // A Ref tests false once its object is destroyed, whereas the plain pointer could not be
    // checked after the scene change.
    Ref<GameObject> spawned(a);
    // Spawned while the first is still out, so it is a second instance. Returning it covers both
    // states: one in use and one idle.
    Ref<GameObject> idle(ObjectPool::Spawn(shot, {0.f, 0.f, 0.f}));
    ObjectPool::Despawn(idle.get());

    SceneManager::LoadScene("Other");
    // LoadScene only requests the change; the step carries it out and destroys the old scene's
    // objects.
    e.Step();
    EXPECT_FALSE(spawned);
    EXPECT_FALSE(idle);

    GameObject* fresh = ObjectPool::Spawn(shot, {0.f, 0.f, 0.f});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(fresh->scene()->name(), "Other");
    // Neither old instance is counted any more, so the pool starts afresh in the new scene.
    EXPECT_EQ(ObjectPool::Current()->InstanceCount(shot), 1);
}

TEST_F(ObjectPoolTest, AnEmptyTemplateSpawnsNothing) {
    LogCapture log;
    Template empty;
    Template builtNothing{"Nothing", [] { return static_cast<GameObject*>(nullptr); }};
    EXPECT_EQ(ObjectPool::Spawn(empty, {0.f, 0.f, 0.f}), nullptr);
    EXPECT_EQ(ObjectPool::Spawn(builtNothing, {0.f, 0.f, 0.f}), nullptr);
    // One error per failed spawn: the first template has no builder, the second has one that
    // returns null.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Nothing'"));
}

// A template whose root is authored inactive still comes out active, with its hooks run.
TEST_F(ObjectPoolTest, AnInactiveTemplateRootComesOutActive) {
    Template hidden{"Hidden", [] {
                        GameObject* go = BuildEffect("Hidden");
                        go->SetActive(false);
                        return go;
                    }};
    GameObject* a = ObjectPool::Spawn(hidden, {2.f, 0.f, 0.f});
    EXPECT_TRUE(a->activeInHierarchy());
    // The root was built and switched off before Spawn, yet just one activation is seen, at the
    // requested place.
    EXPECT_EQ(a->GetComponent<Effect>()->enables, 1);
    EXPECT_EQ(a->GetComponent<Effect>()->enabledAt, Vector3(2.f, 0.f, 0.f));
}
