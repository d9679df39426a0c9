#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records every hook it receives, tagged with its name.
struct Probe : Component {
    // Null for a probe added directly with AddComponent, which then stays silent.
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Say(const char* what) {
        if (log) log->push_back(id + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Fields are set inside a build scope, as a scene builder does, so Awake already sees them.
Probe* AddProbe(GameObject* go, std::vector<std::string>& log, std::string id) {
    Engine::Current()->BeginBuild();
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    p->id = std::move(id);
    // Closing the scope lets Awake and OnEnable run, so log and id must be set before it. On an
    // inactive object the hooks stay pending until it is activated.
    Engine::Current()->EndBuild();
    return p;
}

}  // namespace

TEST(SceneObjects, HookOrderOverTheFirstFramesAndDestruction) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* go = CreateGameObject("a");
    AddProbe(go, log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    e.Step();
    e.Step();
    // Start runs once, in the first step and ahead of the first Update; the second step brings
    // only an Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
    log.clear();
    Destroy(go);
    EXPECT_TRUE(go->IsDestroying());
    e.Step();  // still updated in the frame it was destroyed in, gone at its end
    EXPECT_EQ(log, (std::vector<std::string>{"a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST(SceneObjects, ComponentCreatedDuringAFrameStartsOnTheNextOne) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool done = false;
        void Update() override {
            // Update comes every frame, so the flag limits the spawner to one new object.
            if (done) return;
            done = true;
            AddProbe(CreateGameObject("late"), *log, "late");
        }
    };
    auto* s = CreateGameObject("spawner")->AddComponent<Spawner>();
    s->log = &log;
    e.Step();
    // The new object gets its creation hooks at once, in the middle of the frame, but neither
    // Start nor Update until the following step.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    e.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
}

TEST(SceneObjects, RefReadsNullOnceTheObjectIsGone) {
    Engine e;
    GameObject* go = CreateGameObject("target");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> refGo = go;
    Ref<Probe> refProbe = p;
    // A Ref to the base class made from one to the derived class follows the same object and goes
    // null with it.
    Ref<Component> asBase = refProbe;
    Destroy(go);
    EXPECT_TRUE(refGo);  // destruction is deferred to the frame's end
    e.Step();
    EXPECT_FALSE(refGo);
    EXPECT_FALSE(refProbe);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(refProbe.get(), nullptr);
    Ref<Probe> copy = refProbe;  // copies of a dead ref stay null
    EXPECT_FALSE(copy);
}

TEST(SceneObjects, ActivationInHierarchy) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* parent = CreateGameObject("parent");
    GameObject* child = CreateGameObject("child", parent->transform());
    AddProbe(child, log, "child");
    e.Step();
    log.clear();

    parent->SetActive(false);
    // activeSelf is the object's own switch and keeps its value; activeInHierarchy also needs
    // every ancestor to be on.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"child:OnDisable"}));
    e.Step();  // no update while inactive
    EXPECT_EQ(log.size(), 1u);

    child->SetActive(false);
    parent->SetActive(true);  // child still off by itself
    // Still the one OnDisable from before. Switching off a child that is already inactive through
    // its parent sends no second one, and switching the parent back on sends no OnEnable while the
    // child's own switch is off.
    EXPECT_EQ(log.size(), 1u);
    child->SetActive(true);
    EXPECT_EQ(log.back(), "child:OnEnable");
}

TEST(SceneObjects, AwakeWaitsUntilTheObjectIsFirstActive) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* go = CreateGameObject("sleeper");
    go->SetActive(false);
    AddProbe(go, log, "s");
    // Ending the build scope isn't enough here: with the object inactive, even Awake is held back.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);  // inactive ones included on request
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
}

TEST(SceneObjects, BuildScopeDefersCreationHooksUntilFieldsAreSet) {
    Engine e;
    struct NeedsField : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // Static, so the builder lambda can assign it without a capture and the test can read it
    // afterwards.
    static NeedsField* made = nullptr;
    Template t("thing", [] {
        GameObject* go = CreateGameObject("thing");
        made = go->AddComponent<NeedsField>();
        made->value = 7;
        return go;
    });
    // The builder opens no scope of its own; Instantiate holds the hooks back until it has
    // returned. If Awake ran inside AddComponent, it would see 0 and not 7.
    GameObject* go = Instantiate(t, Vector3{1.f, 2.f, 0.f}, 90.f);
    EXPECT_EQ(made->seenInAwake, 7);
    EXPECT_EQ(go->transform()->position(), (Vector3{1.f, 2.f, 0.f}));
    EXPECT_FLOAT_EQ(go->transform()->rotation(), 90.f);
}

TEST(SceneObjects, HierarchySearchAndSiblingOrder) {
    Engine e;
    GameObject* root = CreateGameObject("Canvas");
    GameObject* a = CreateGameObject("A", root->transform());
    GameObject* b = CreateGameObject("B", root->transform());
    GameObject* deep = CreateGameObject("Deep", b->transform());
    // Find follows a path of names from the transform's children down, whereas FindDeep takes a
    // bare name and looks below the direct children too.
    EXPECT_EQ(root->transform()->Find("B/Deep"), deep->transform());
    EXPECT_EQ(root->transform()->Find("B/Nope"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("Deep"), deep->transform());
    EXPECT_EQ(FindGameObjectByPath("Canvas/B/Deep"), deep);
    EXPECT_EQ(FindGameObjectByPath("Canvas"), root);
    // The path has to match from the root object on; a B under another root's name doesn't count.
    EXPECT_EQ(FindGameObjectByPath("Other/B"), nullptr);

    a->transform()->SetAsLastSibling();
    // With A moved to the end, B slides from index 1 to 0 and A becomes 1.
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(root->transform()->GetChild(1), a->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    // Reparenting into its own subtree is refused.
    root->transform()->SetParent(deep->transform());
    // Accepting it would have made a loop of Canvas, B and Deep, with no root left to reach them
    // from.
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(SceneObjects, DestroyingAParentTakesItsChildren) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* parent = CreateGameObject("p");
    GameObject* child = CreateGameObject("c", parent->transform());
    AddProbe(child, log, "c");
    Ref<GameObject> childRef = child;
    Destroy(parent);
    e.Step();
    EXPECT_FALSE(childRef);
    // Parent and child have both left the scene's count, although only the parent was passed to
    // Destroy.
    EXPECT_EQ(e.activeScene().objectCount(), 0u);
    EXPECT_EQ(log.back(), "c:OnDestroy");
}

TEST(SceneObjects, DelayedDestroyUsesScaledTime) {
    Engine e;
    Ref<GameObject> go = CreateGameObject("fx");
    Destroy(go.get(), 0.5f);
    // The scale changes after the delay was given, and the delay still follows it: each frame now
    // counts for 1/120 s.
    Time::SetTimeScale(0.5f);
    e.StepFrames(59);  // 59 frames at half speed: 0.49 s of game time
    EXPECT_TRUE(go);
    // The 60th frame brings game time to 60/120 = 0.5 s, and the object goes at the end of that
    // same frame.
    e.StepFrames(1);
    EXPECT_FALSE(go);
}

TEST(SceneObjects, DestroyComponentAlone) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine e;
    GameObject* go = CreateGameObject("x");
    Probe* p = AddProbe(go, log, "p");
    Destroy(p);
    e.Step();
    // The game object lives on without the component, which did get its OnDestroy.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(log.back(), "p:OnDestroy");
    Destroy(go->transform());  // a transform never goes alone
    e.Step();
    EXPECT_NE(go->transform(), nullptr);
}

// What a module derives from a watched object's hierarchy is checked against a count of its
// changes; the same changes to objects no one watches (a crowd of enemies) count nothing.
TEST(SceneObjects, HierarchyChangesToWatchedObjectsAreCountedAndNoOthers) {
    std::vector<std::string> log;
    Engine e;
    struct Case {
        const char* what;
        void (*change)(GameObject* go, GameObject* other, std::vector<std::string>& log);
    };
    const Case cases[] = {
        {"switched off", [](GameObject* go, GameObject*, auto&) { go->SetActive(false); }},
        {"given a parent", [](GameObject* go, GameObject* other, auto&) { go->transform()->SetParent(other->transform()); }},
        {"given a child", [](GameObject* go, GameObject* other, auto&) { other->transform()->SetParent(go->transform()); }},
        {"a component added", [](GameObject* go, GameObject*, auto& log) { AddProbe(go, log, "p"); }},
        {"a component switched off", [](GameObject* go, GameObject*, auto&) { go->GetComponent<Probe>()->SetEnabled(false); }},
        {"marked for destruction", [](GameObject* go, GameObject*, auto&) { Destroy(go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool watched : {false, true}) {
            GameObject* go = CreateGameObject("go");
            GameObject* other = CreateGameObject("other");
            AddProbe(go, log, "q");
            if (watched) go->Watch();
            const uint64_t before = GameObject::watchedChanges();
            c.change(go, other, log);
            EXPECT_EQ(GameObject::watchedChanges() != before, watched) << (watched ? "watched" : "not watched");
            Destroy(go);
            Destroy(other);
            e.Step();
        }
    }
    // A transform moving is no change to the hierarchy.
    GameObject* go = CreateGameObject("moving");
    go->Watch();
    const uint64_t before = GameObject::watchedChanges();
    const uint32_t version = go->transform()->localVersion();
    go->transform()->SetLocalPosition({1.f, 2.f, 0.f});
    go->transform()->SetLocalPosition({1.f, 2.f, 0.f});  // the same place again counts nothing
    EXPECT_EQ(GameObject::watchedChanges(), before);
    EXPECT_EQ(go->transform()->localVersion(), version + 1);
}
