#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
std::vector<std::string>* g_log;

struct Phases : EngineSystem {
    void OnEvents() override { g_log->push_back("events"); }
    void OnPhysics() override { g_log->push_back("physics"); }
    void OnAnimations() override { g_log->push_back("animations"); }
    void OnRender() override { g_log->push_back("render"); }
};

struct Actor : Component {
    void Start() override { g_log->push_back("start"); }
    void Update() override {
        g_log->push_back("update");
        if (!destroyed) {
            destroyed = true;
            Destroy(gameObject());
        }
    }
    void OnDestroy() override { g_log->push_back("destroy"); }
    Routine Tick() {
        co_await NextFrame{};
        g_log->push_back("routine");
    }
    bool destroyed = false;
};
}  // namespace

TEST(Frame, PhasesRunInTheirOrder) {
    std::vector<std::string> log;
    g_log = &log;
    Engine e;
    e.AddSystem(std::make_unique<Phases>());
    auto* a = CreateGameObject("a")->AddComponent<Actor>();
    a->StartCoroutine(a->Tick());
    e.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"events", "physics", "start", "update", "routine", "animations",
                                             "destroy", "render"}));
}

TEST(Frame, ClocksTimeScaleAndMaximumDelta) {
    Engine e;
    Time::SetTimeScale(2.f);
    e.StepFrames(60);
    EXPECT_NEAR(Time::time(), 2.f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 1.f, 1e-4f);
    EXPECT_NEAR(Time::deltaTime(), 2.f / 60.f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 60.f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 60);
    e.Step(5.0);  // a stall is clamped to the maximum frame delta
    EXPECT_NEAR(Time::unscaledDeltaTime(), Time::maximumDeltaTime(), 1e-6f);
}

TEST(Frame, KeysAndPointerLastOneFrame) {
    Engine e;
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Input::QueuePointer({100.f, 200.f}, true);
    e.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{100.f, 200.f}));
    e.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(KeyCodeFromName("Space"), KeyCode::Space);
    EXPECT_FALSE(KeyCodeFromName("NoSuchKey"));
}


// A panel holding the back key reads its press and the game does not, also in the frame the
// panel lets go of it; from the next frame the key is the game's again.
TEST(Frame, AHeldKeyIsTheHoldersUntilTheFrameAfterItsRelease) {
    Engine e;
    const int panel = 0, other = 0;
    const auto press = [&e] {
        Input::QueueKey(KeyCode::Escape, true);
        Input::QueueKey(KeyCode::Escape, false);
        e.Step();
    };
    Input::HoldKey(KeyCode::Escape, &panel);
    press();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::HeldKeyDown(KeyCode::Escape, &panel));
    EXPECT_FALSE(Input::HeldKeyDown(KeyCode::Escape, &other));
    Input::ReleaseKey(KeyCode::Escape, &panel);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the press that closed the panel stays its own";
    EXPECT_FALSE(Input::HeldKeyDown(KeyCode::Escape, &panel)) << "and closes it once";
    press();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::Reset();
}
TEST(Frame, LifecycleNotificationsReachActiveComponents) {
    Engine e;
    struct Listener : Component {
        std::vector<std::string> got;
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { got.push_back("quit"); }
    };
    auto* l = CreateGameObject("l")->AddComponent<Listener>();
    int flushes = 0;
    e.onPause = [&] { ++flushes; };
    e.onQuit = [&] { ++flushes; };
    e.NotifyFocus(false);
    e.NotifyPause(true);
    e.RequestQuit();
    e.Step();
    EXPECT_EQ(l->got, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_EQ(flushes, 2);
    EXPECT_TRUE(e.quitRequested());
}

namespace {
// Logs its number every frame; may delete another counter or make a new one from its hook.
struct Counter : Component {
    int number = 0;
    std::vector<int>* order = nullptr;
    GameObject* victim = nullptr;
    int spawn = 0;  // a new counter with this number, made from the first hook
    std::vector<std::pair<GameObject*, bool>> switches;  // objects to switch off or on, from the next hook
    void Update() override {
        order->push_back(number);
        for (auto [go, on] : std::exchange(switches, {})) go->SetActive(on);
        if (victim) DestroyImmediate(std::exchange(victim, nullptr));
        if (spawn) {
            auto* c = CreateGameObject("late")->AddComponent<Counter>();
            c->number = std::exchange(spawn, 0);
            c->order = order;
        }
    }
};
struct Still : Component {};
}  // namespace

// The per-frame hooks run in creation order among a crowd of components without one, also after
// hooks delete or make components and after the engine's list has been compacted.
TEST(Frame, PerFrameHooksRunInCreationOrderThroughDeletions) {
    Engine e;
    std::vector<int> order;
    std::vector<Counter*> counters;
    std::vector<GameObject*> quiet;
    for (int i = 1; i <= 10; ++i) {
        for (int k = 0; k < 20; ++k) quiet.push_back(CreateGameObject("still"));
        quiet.back()->AddComponent<Still>();
        auto* c = CreateGameObject("counter")->AddComponent<Counter>();
        c->number = i;
        c->order = &order;
        counters.push_back(c);
    }
    counters[1]->victim = counters[4]->gameObject();  // deleted before its turn
    counters[6]->victim = counters[2]->gameObject();  // deleted after its turn
    counters[0]->spawn = 11;
    counters[7]->SetEnabled(false);
    e.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 6, 7, 9, 10}));

    // Enough deleted objects to compact the list at the end of the next frame, and new ones in
    // the places that frees; a counter switched back on is run again.
    for (GameObject* go : quiet) DestroyImmediate(go);
    counters[7]->SetEnabled(true);
    order.clear();
    e.Step();
    for (int k = 0; k < 300; ++k) CreateGameObject("after")->AddComponent<Still>();
    e.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 6, 7, 8, 9, 10, 11, 1, 2, 4, 6, 7, 8, 9, 10, 11}));
}

// A component on an object switched off leaves the frame's work and comes back in its place when
// the object is switched on: within the same pass when its turn is still to come, from the next
// frame when the pass is already beyond it; it never runs twice in a frame.
TEST(Frame, HooksSwitchedOffAndOnAgainKeepTheirPlaceInCreationOrder) {
    Engine e;
    std::vector<int> order;
    std::vector<Counter*> c;
    for (int i = 1; i <= 6; ++i) {
        c.push_back(CreateGameObject("counter")->AddComponent<Counter>());
        c.back()->number = i;
        c.back()->order = &order;
    }
    auto frame = [&] {
        order.clear();
        e.Step();
        return order;
    };
    using Order = std::vector<int>;
    EXPECT_EQ(frame(), (Order{1, 2, 3, 4, 5, 6}));
    c[1]->gameObject()->SetActive(false);
    c[4]->gameObject()->SetActive(false);
    EXPECT_EQ(frame(), (Order{1, 3, 4, 6}));
    EXPECT_EQ(frame(), (Order{1, 3, 4, 6}));

    c[2]->switches = {{c[4]->gameObject(), true}};  // ahead of the pass: runs in it
    c[3]->switches = {{c[1]->gameObject(), true}};  // behind the pass: runs from the next frame
    EXPECT_EQ(frame(), (Order{1, 3, 4, 5, 6}));
    EXPECT_EQ(frame(), (Order{1, 2, 3, 4, 5, 6}));

    // Off and on again within one hook, and on again between frames while still listed.
    c[0]->switches = {{c[3]->gameObject(), false}, {c[3]->gameObject(), true}, {c[5]->gameObject(), false}};
    EXPECT_EQ(frame(), (Order{1, 2, 3, 4, 5}));
    c[5]->gameObject()->SetActive(true);
    c[2]->gameObject()->SetActive(false);
    c[2]->gameObject()->SetActive(true);
    EXPECT_EQ(frame(), (Order{1, 2, 3, 4, 5, 6}));
}

TEST(Frame, APausedApplicationDeliversEventsAndRendersButRunsNoGame) {
    std::vector<std::string> log;
    g_log = &log;
    Engine e;
    e.AddSystem(std::make_unique<Phases>());
    auto* a = CreateGameObject("a")->AddComponent<Actor>();
    a->destroyed = true;  // stays alive
    e.Step();
    const double scaled = Time::timeAsDouble(), real = Time::unscaledTimeAsDouble();

    e.NotifyPause(true);
    log.clear();
    e.StepFrames(3);
    EXPECT_TRUE(e.paused());
    EXPECT_EQ(log, (std::vector<std::string>{"events", "render", "events", "render", "events", "render"}));
    EXPECT_EQ(Time::timeAsDouble(), scaled) << "the scaled clock stands still";
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), real + 3 * e.fixedDelta(), 1e-9) << "the real clock goes on";
    EXPECT_EQ(Time::deltaTime(), 0.f);

    e.NotifyPause(false);
    log.clear();
    e.Step();
    EXPECT_FALSE(e.paused());
    EXPECT_EQ(log, (std::vector<std::string>{"events", "physics", "update", "animations", "render"}));
    EXPECT_GT(Time::timeAsDouble(), scaled);
}
