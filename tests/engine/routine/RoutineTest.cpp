/*
 * Runs coroutines hosted on components through a stepped Engine and checks when they start,
 * resume, stop and fail. The tests build an engine, add a component, start a routine on it and
 * step whole frames. Most routines leave entries in a list, some stamped with Time::frameCount(),
 * so comparing the list with literals pins both the order and the exact frame of a resumption.
 * Where an owner or routine may be gone by the end, the tests read the engine's routine count or a
 * Ref instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    int frameOf(const char*) const { return Time::frameCount(); }

    // Stamps the frame on both sides of the wait, so a test can pin the exact frame of the
    // resumption. The tag is taken by value because a coroutine keeps its parameters in its own
    // frame; a reference could dangle once the caller's string is gone.
    Routine Waits(float seconds, std::string tag) {
        log.push_back(tag + ":begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(seconds);
        log.push_back(tag + ":end@" + std::to_string(Time::frameCount()));
    }
    Routine WaitsReal(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log.push_back("child:begin");
        co_await NextFrame{};
        log.push_back("child:end@" + std::to_string(Time::frameCount()));
    }
    // Awaits a routine that itself waits a frame, so the last entry shows when control returns
    // from the child.
    Routine Parent() {
        log.push_back("parent:begin");
        co_await Child();
        log.push_back("parent:after@" + std::to_string(Time::frameCount()));
    }
    // Never returns, so it ends only by being stopped. The wait comes before the entry: starting
    // it logs nothing, and each later frame adds one tick.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    // Waits a frame before throwing, so the exception surfaces while the engine steps and not
    // inside StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

}  // namespace

TEST(Routine, ScaledWaitEndsOnTheExactFrameAndFollowsTheTimeScale) {
    struct Case {
        float scale;
        float seconds;
        // Frames needed are seconds * 60 / scale, counted from frame 0, where the routine starts.
        // In the last case a frame advances game time by 1.5/60 = 0.025 s, so one second takes 40.
        int endFrame;
    };
    // 0.4 s is 24 frames of 1/60 s at scale 1 and 12 at scale 2.
    for (Case c : {Case{1.f, 0.4f, 24}, Case{2.f, 0.4f, 12}, Case{1.5f, 1.f, 40}}) {
        Engine e;
        Time::SetTimeScale(c.scale);
        auto* h = CreateGameObject("h")->AddComponent<Host>();
        h->StartCoroutine(h->Waits(c.seconds, "w"));
        // Sixty frames outlast the longest case of 40, so a wait that ends late shows up as a
        // wrong frame number.
        e.StepFrames(60);
        ASSERT_EQ(h->log.size(), 2u);
        EXPECT_EQ(h->log[0], "w:begin@0");
        EXPECT_EQ(h->log[1], "w:end@" + std::to_string(c.endFrame)) << "scale " << c.scale;
    }
}

TEST(Routine, RealTimeWaitIgnoresTheTimeScale) {
    Engine e;
    // At scale 0 game time stands still and a scaled wait would never end. The unscaled clock
    // still moves 1/60 s per stepped frame, so 0.5 s is over at frame 30.
    Time::SetTimeScale(0.f);
    auto* h = CreateGameObject("h")->AddComponent<Host>();
    h->StartCoroutine(h->WaitsReal(0.5f));
    e.StepFrames(40);
    EXPECT_EQ(h->log, (std::vector<std::string>{"real@30"}));
}

TEST(Routine, AwaitedChildRunsAtOnceAndResumesItsParent) {
    Engine e;
    auto* h = CreateGameObject("h")->AddComponent<Host>();
    h->StartCoroutine(h->Parent());
    // Both entries are there before any step: StartCoroutine runs the parent at once, and awaiting
    // the child runs it up to its own first wait.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent:begin", "child:begin"}));
    e.Step();
    // The parent goes on in the very frame its child ends; handing control back costs no extra
    // frame.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent:begin", "child:begin", "child:end@1", "parent:after@1"}));
}

TEST(Routine, StoppedByHandleByStopAllAndWithTheirObject) {
    Engine e;
    auto* h = CreateGameObject("h")->AddComponent<Host>();
    Coroutine c = h->StartCoroutine(h->Forever());
    e.StepFrames(2);
    h->StopCoroutine(c);
    e.StepFrames(2);
    // Two ticks from the two frames before the stop, none from the two after it.
    EXPECT_EQ(h->log.size(), 2u);

    h->log.clear();
    h->StartCoroutine(h->Forever());
    h->StartCoroutine(h->Parent());
    h->StopAllCoroutines();
    e.StepFrames(3);
    // Only what ran inside StartCoroutine is left. Stopping the parent must stop the child it
    // awaits as well, or "child:end" would follow.
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent:begin", "child:begin"}));

    h->log.clear();
    h->StartCoroutine(h->Forever());
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);  // reactivation does not bring routines back
    e.StepFrames(3);
    EXPECT_TRUE(h->log.empty());

    h->StartCoroutine(h->Forever());
    Destroy(h->gameObject());
    e.StepFrames(3);
    // The log belongs to the destroyed component and can't be read here, so the engine's own count
    // shows that nothing is left running.
    EXPECT_EQ(e.routines().count(), 0u);
}

// A crowd of owners, each with routines started in turn with the others': stopping some owners
// stops exactly their routines, whatever order they go in, and the rest run on in start order.
TEST(Routine, StoppingAnOwnerStopsOnlyItsRoutinesAmongMany) {
    Engine e;
    // Shared by all owners, so the order of the numbers is the order in which the routines were
    // resumed.
    std::vector<int> ticks;
    struct Ticker : Component {
        int number = 0;
        std::vector<int>* ticks = nullptr;
        Routine Tick() {
            for (;;) {
                co_await NextFrame{};
                ticks->push_back(number);
            }
        }
    };
    std::vector<Ticker*> owners;
    for (int i = 0; i < 300; ++i) {
        auto* t = CreateGameObject("t")->AddComponent<Ticker>();
        t->number = i;
        t->ticks = &ticks;
        owners.push_back(t);
    }
    // Starting in two rounds puts an owner's two routines 300 starts apart, so stopping it has to
    // pick them out from among the others'.
    for (int round = 0; round < 2; ++round)
        for (Ticker* t : owners) t->StartCoroutine(t->Tick());
    // Stopped from the back, every third; then every fifth destroyed with its object.
    for (size_t i = owners.size(); i-- > 0;)
        if (i % 3 == 0) owners[i]->StopAllCoroutines();
    for (size_t i = 0; i < owners.size(); ++i)
        if (i % 5 == 0) DestroyImmediate(owners[i]->gameObject());
    e.Step();
    // Of 300 owners, 160 have a number divisible by neither 3 nor 5. With two routines each, 320
    // ticks are expected, the whole first round before the second. Multiples of 15 are stopped
    // first and destroyed afterwards, which must do no harm to the rest.
    std::vector<int> expected;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            if (i % 3 != 0 && i % 5 != 0) expected.push_back(i);
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(e.routines().count(), expected.size());
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    Engine e;
    LogCapture capture;
    GameObject* go = CreateGameObject("off");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    // A refused start gives a handle that tests false, and a single warning.
    EXPECT_FALSE(h->StartCoroutine(h->Forever()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(Routine, WaitUntilChecksEveryFrameAndAFailingRoutineIsLogged) {
    Engine e;
    LogCapture capture;
    struct Gate : Component {
        bool open = false;
        int passedAt = -1;
        Routine Run() {
            // The condition reads the component through this, so it sees changes made between
            // frames.
            co_await WaitUntil([this] { return open; });
            passedAt = Time::frameCount();
        }
    };
    auto* g = CreateGameObject("g")->AddComponent<Gate>();
    g->StartCoroutine(g->Run());
    e.StepFrames(5);
    EXPECT_EQ(g->passedAt, -1);
    g->open = true;
    e.Step();
    // The gate opens after frame 5, and the check in the sixth step is the first to see it.
    EXPECT_EQ(g->passedAt, 6);

    auto* h = g->gameObject()->AddComponent<Host>();
    h->StartCoroutine(h->Throws());
    e.StepFrames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
    // The exception stays inside the engine's step, and the failed routine is removed just like
    // the finished one.
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST(Routine, ARoutineMayStopItselfOrDestroyItsObject) {
    Engine e;
    struct SelfStop : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            StopAllCoroutines();
            ++after;  // runs on to the next wait, as the mobile engine does
            co_await NextFrame{};
            ++after;
        }
        Routine Suicide() {
            co_await NextFrame{};
            Destroy(gameObject());
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = CreateGameObject("s")->AddComponent<SelfStop>();
    s->StartCoroutine(s->Run());
    e.StepFrames(3);
    // Only the increment before the second wait happened; the stop takes hold at that wait.
    EXPECT_EQ(s->after, 1);
    s->StartCoroutine(s->Suicide());
    // The raw pointer dangles once the object is gone, while a Ref can still be asked.
    Ref<SelfStop> ref = s;
    e.StepFrames(3);
    EXPECT_FALSE(ref);
}
