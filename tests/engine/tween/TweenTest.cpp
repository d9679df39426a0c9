/*
 * Drives animations through a real Engine, one fixed frame at a time, and checks values, callbacks
 * and handles after chosen frames. Sixty frames make one second at normal speed, so the frame
 * numbers in the tests follow from the durations. Tweens creates an animation and returns a Tween
 * handle for configuring, querying or ending it, while the TweenSystem of the engine advances it
 * on later frames. The engine therefore needs that system before any animation is made. Many
 * callbacks write to local variables of the test, so those must outlive the stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Adds the system only when the engine has none, so an engine that already comes with one does not
// end up with two.
void EnsureTweenSystem(Engine& e) {
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { EnsureTweenSystem(e); }

    // A float animation of `*target`.
    static Tween Animate(float* target, float end, float duration) {
        // Captures the bare pointer and sets no target, so nothing ends the animation when the
        // float goes away: the float has to live as long as frames are stepped.
        return Tweens::To([target] { return *target; }, [target](float v) { *target = v; }, end, duration);
    }

    Engine e;
    float value = 0.f;
};

// An empty component that gives animations something other than a transform as their target.
struct Marker : Component {};

}  // namespace

TEST_F(TweenTest, RunsForItsDurationAndCompletesOnce) {
    int completions = 0;
    Tween t = Animate(&value, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

    e.StepFrames(30);
    EXPECT_NEAR(value, 5.f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    // Frame 59 of 60: still short of the end, and the completion has not run.
    e.StepFrames(29);
    EXPECT_LT(value, 10.f);
    EXPECT_EQ(completions, 0);
    e.Step();
    // Exact comparison: the last frame writes the end value itself, not a sum of rounded steps.
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());

    // Overwritten by hand so that a stray write by the finished animation would show.
    value = 3.f;
    e.StepFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 3.f);  // a finished animation writes nothing more
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Animate(&value, 1.f, 1.f);
    e.StepFrames(30);
    // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear run would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnItsFirstFrame) {
    int completions = 0;
    Animate(&value, 4.f, 0.f).OnComplete([&] { ++completions; });
    // Creating the animation writes nothing, even with zero duration; the jump waits for the next
    // frame.
    EXPECT_EQ(value, 0.f);
    e.Step();
    EXPECT_EQ(value, 4.f);
    EXPECT_EQ(completions, 1);
}

// A value animation made in a per-frame hook ends on the same frame as a timed wait of the same
// length started there, at any game speed (the wallet credits gold one scaled second later).
TEST(TweenTiming, MadeDuringAFrameItEndsWithAWaitOfTheSameLength) {
    // Starts a wait and an animation of one second each from the same Update, and records the
    // frames on which they end; -1 means not yet.
    struct Starter : Component {
        int tweenEnded = -1, waitEnded = -1, startedAt = -1;
        float dummy = 0.f;
        void Update() override {
            // Update runs on each frame, but only the first run may start the pair.
            if (startedAt >= 0) return;
            startedAt = Time::frameCount();
            StartCoroutine(Wait());
            Tweens::To([this] { return dummy; }, [this](float v) { dummy = v; }, 1.f, 1.f)
                .SetEase(Ease::Linear)
                .OnComplete([this] { tweenEnded = Time::frameCount(); });
        }
        Routine Wait() {
            co_await WaitForSeconds(1.f);
            waitEnded = Time::frameCount();
        }
    };
    for (float scale : {1.f, 1.5f, 2.f}) {
        Engine e;
        EnsureTweenSystem(e);
        Time::SetTimeScale(scale);
        auto* s = CreateGameObject("starter")->AddComponent<Starter>();
        e.StepFrames(130);
        // One scaled second takes 60, 40 and 30 frames at these speeds. The 0.5 rounds to the
        // nearest whole number, since the cast alone would cut off a quotient landing just below
        // it.
        const int frames = static_cast<int>(60.f / scale + 0.5f);
        // The frame on which the animation is made does not count towards its duration; otherwise
        // it would end one frame before the wait.
        EXPECT_EQ(s->tweenEnded, s->startedAt + frames) << "time scale " << scale;
        EXPECT_EQ(s->waitEnded, s->tweenEnded) << "time scale " << scale;
    }
}

TEST_F(TweenTest, EndlessYoyoSwingsBetweenStartAndEnd) {
    int completions = 0;
    Tween t = Animate(&value, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    struct Sample {
        int frame;
        float expected;
    };
    // Even runs rise and odd ones fall. Frame 225 is 3.75 s, three quarters through the falling
    // fourth run, hence 0.25; frame 135 is 2.25 s, a quarter into the rising third run, also 0.25.
    const Sample samples[] = {{30, 0.5f},  {60, 1.f},   {90, 0.5f},   {120, 0.f},
                              {135, 0.25f}, {225, 0.25f}, {240, 0.f}, {270, 0.5f}};
    int frame = 0;
    for (const auto& s : samples) {
        // Steps only the difference from the previous sample, so the samples must be in ascending
        // order.
        e.StepFrames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(value, s.expected, 1e-4f) << "frame " << s.frame;
    }
    e.StepFrames(600 - frame);
    EXPECT_TRUE(t.IsActive());
    // 600 frames are 10 s, or ten runs of one second, yet an endless animation never reports
    // completion.
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, FiniteLoopsEndOnTheValueOfTheirLastRun) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAQuarter;  // seconds
        float final;
        int completesAtFrame;
    };
    // At 1.25 s the second run is a quarter done: Restart shows 0.25 and Yoyo, on its way back,
    // 0.75. An even number of Yoyo runs ends at the start value, an odd number at the end value.
    const Case cases[] = {
        {1, LoopType::Restart, 1.f, 1.f, 60},
        {2, LoopType::Restart, 0.25f, 1.f, 120},
        {2, LoopType::Yoyo, 0.75f, 0.f, 120},
        {3, LoopType::Yoyo, 0.75f, 1.f, 180},
        {0, LoopType::Restart, 1.f, 1.f, 60},  // 0 loops run once
    };
    constexpr size_t n = std::size(cases);
    // Sized in full up front because each animation keeps a pointer to its element; growing the
    // vector later could move the elements away.
    std::vector<float> values(n, 0.f);
    std::vector<int> completedAt(n, -1);
    for (size_t i = 0; i < n; ++i)
        Animate(&values[i], 1.f, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(cases[i].loops, cases[i].type)
            .OnComplete([&completedAt, i] { completedAt[i] = Time::frameCount(); });

    e.StepFrames(75);
    for (size_t i = 0; i < n; ++i) EXPECT_NEAR(values[i], cases[i].atOneAndAQuarter, 1e-4f) << "case " << i;
    e.StepFrames(200);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(values[i], cases[i].final) << "case " << i;
        EXPECT_EQ(completedAt[i], cases[i].completesAtFrame) << "case " << i;
    }
}

// The start value is read when the delay is over, not when the animation is made. With 4 written
// during the delay, the run goes from 4 to 10 and stands at 7 halfway, on frame 60. OnUpdate stays
// silent while the delay lasts.
TEST_F(TweenTest, DelayHoldsTheStartAndComesOnlyOnce) {
    int updates = 0;
    Animate(&value, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    float looped = 0.f;
    int loopedDone = -1;
    Animate(&looped, 1.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2).OnComplete([&] {
        loopedDone = Time::frameCount();
    });

    e.StepFrames(15);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(updates, 0);
    value = 4.f;  // changed during the delay: the animation starts from here
    e.StepFrames(15);
    EXPECT_FLOAT_EQ(value, 4.f);
    e.StepFrames(30);
    EXPECT_NEAR(value, 7.f, 1e-4f);
    e.StepFrames(30);
    EXPECT_EQ(value, 10.f);
    e.StepFrames(90);
    // 30 + 60 + 60 frames. Had the delay been repeated before the second loop, it would be 180.
    EXPECT_EQ(loopedDone, 150);  // 0.5 s delay + two 1 s loops
}

// A relative end is resolved against the value found when the animation really starts. The text
// moved to height 1.5 after the call, so it ends at 1.75, not 1.25. The counter changed to 6
// within its 15 frames of delay, so it ends at 6 - 2 = 4.
TEST_F(TweenTest, RelativeEndIsAddedToTheValueAtTheStart) {
    auto* text = CreateGameObject("text")->transform();
    text->SetPosition({2.f, 1.f, 0.f});
    Tweens::MoveY(text, 0.25f, 0.25f).SetRelative().SetEase(Ease::Linear);
    text->SetPosition({3.f, 1.5f, 0.f});  // placed after the call, before the first frame

    auto* icon = CreateGameObject("icon")->transform();
    icon->SetLocalScale({1.f, 2.f, 1.f});
    Tweens::Scale(icon, Vector3(1.f, 1.f, 0.f), 0.5f).SetRelative();

    float counter = 5.f;
    Animate(&counter, -2.f, 0.5f).SetRelative().SetDelay(0.25f);
    e.StepFrames(10);
    counter = 6.f;  // still in its delay

    e.StepFrames(40);
    EXPECT_FLOAT_EQ(text->position().y, 1.75f);
    EXPECT_FLOAT_EQ(text->position().x, 3.f);
    EXPECT_EQ(icon->localScale(), Vector3(2.f, 3.f, 1.f));
    EXPECT_FLOAT_EQ(counter, 4.f);
}

TEST_F(TweenTest, MoveYWritesOnlyTheWorldOrLocalHeight) {
    auto* parent = CreateGameObject("parent")->transform();
    parent->SetPosition({0.f, 10.f, 0.f});
    auto* world = CreateGameObject("world", parent)->transform();
    auto* local = CreateGameObject("local", parent)->transform();
    // The parent stands at height 10, so world height 12 means local height 2, while local height
    // 3 means world height 13.
    Tweens::MoveY(world, 12.f, 0.5f);
    Tweens::LocalMoveY(local, 3.f, 0.5f);

    e.StepFrames(10);
    // Lands between two writes of the animation. It survives because only the height is replaced
    // each frame; writing back a position remembered from the start would reset x to 0.
    world->SetPosition({5.f, world->position().y, 0.f});  // someone else moves it sideways meanwhile
    e.StepFrames(20);
    EXPECT_FLOAT_EQ(world->position().y, 12.f);
    EXPECT_FLOAT_EQ(world->localPosition().y, 2.f);
    EXPECT_FLOAT_EQ(world->position().x, 5.f);
    EXPECT_FLOAT_EQ(local->position().y, 13.f);
}

TEST_F(TweenTest, IntegerCountersRoundToTheNearestValue) {
    int coins = 0;
    Tweens::To([&] { return coins; }, [&](int v) { coins = v; }, 10, 1.f).SetEase(Ease::Linear);
    // Beyond float precision every unit still counts.
    int gold = 20'000'000;
    // Near 20 million, neighbouring floats are 2 apart, so 20'000'001 has no float form and the
    // interpolation needs more precision than that.
    Tweens::To([&] { return gold; }, [&](int v) { gold = v; }, 20'000'003, 1.f).SetEase(Ease::Linear);

    e.StepFrames(4);
    EXPECT_EQ(coins, 1);  // 0.67: a truncating counter would still show 0
    e.StepFrames(6);
    EXPECT_EQ(coins, 2);  // 1.67
    e.StepFrames(10);
    // Frame 20 is a third of the way: 3 * 20 / 60 = 1 unit gained.
    EXPECT_EQ(gold, 20'000'001);
    e.StepFrames(20);
    EXPECT_EQ(gold, 20'000'002);
    e.StepFrames(20);
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(gold, 20'000'003);
}

// Four ways to be ended early: a plain kill, a completing kill in mid-run, one during the delay
// and one on an endless animation. A plain kill leaves the value where it is and runs no
// OnComplete; Kill(true) writes the final value and runs it once.
TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAskedTo) {
    int stoppedDone = 0, jumpedDone = 0, earlyDone = 0, endlessDone = 0;
    float stopped = 0.f, jumped = 0.f, early = 1.f, endless = 0.f;
    Tween a = Animate(&stopped, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++stoppedDone; });
    Tween b = Animate(&jumped, 10.f, 1.f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++jumpedDone; });
    Tween c = Animate(&early, 2.f, 1.f).SetRelative().SetDelay(1.f).OnComplete([&] { ++earlyDone; });
    Tween d = Animate(&endless, 1.f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++endlessDone; });

    e.StepFrames(30);
    const float at = stopped;
    a.Kill();
    b.Kill(true);
    c.Kill(true);  // still in its delay: it reads its start, then jumps to the end
    d.Kill(true);  // an endless animation cannot complete: it only stops
    const float endlessAt = endless;
    b.Kill(true);  // again: nothing more happens

    EXPECT_EQ(jumped, 0.f);  // two yoyo runs end where they began
    EXPECT_EQ(jumpedDone, 1);
    // The relative end is resolved at the kill: start 1 plus 2 gives 3.
    EXPECT_EQ(early, 3.f);
    EXPECT_EQ(earlyDone, 1);
    // Long enough to pass every remaining duration, so an animation still running would change
    // these values.
    e.StepFrames(120);
    EXPECT_EQ(stopped, at);
    EXPECT_EQ(endless, endlessAt);
    EXPECT_EQ(stoppedDone, 0);
    EXPECT_EQ(endlessDone, 0);
    EXPECT_EQ(jumpedDone, 1);
    for (const Tween& t : {a, b, c, d}) EXPECT_FALSE(t.IsActive());
    // IsComplete tells the two endings apart: both handles are inactive, but only the completed
    // one reports true.
    EXPECT_FALSE(a.IsComplete());
    EXPECT_TRUE(b.IsComplete());
}

// Covers three links to a destroyed object: the transform that Tweens::Scale animates, a component
// named through SetTarget, and a child that goes with its parent. In each case the updates stop
// without OnComplete being run.
TEST_F(TweenTest, DestroyedTargetEndsTheAnimationSilently) {
    auto* button = CreateGameObject("button");
    int updates = 0, completions = 0;
    Tween pulse = Tweens::Scale(button->transform(), 1.1f, 0.8f)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnUpdate([&] { ++updates; });

    auto* view = CreateGameObject("view");
    auto* marker = view->AddComponent<Marker>();
    int sets = 0;
    // The getter and setter touch no engine object, so SetTarget is the only thing tying this
    // animation to the view.
    Tweens::To([] { return 0.f; }, [&](float) { ++sets; }, 1.f, 0.5f).SetTarget(marker).OnComplete([&] {
        ++completions;
    });

    auto* parent = CreateGameObject("parent");
    auto* child = CreateGameObject("child", parent->transform());
    int childUpdates = 0;
    Tweens::MoveY(child->transform(), 5.f, 1.f).OnUpdate([&] { ++childUpdates; }).OnComplete([&] { ++completions; });

    e.StepFrames(10);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(sets, 10);
    EXPECT_EQ(childUpdates, 10);
    // Destroyed between frames: the next frame's animation phase already sees them going.
    Destroy(button);
    Destroy(view);
    Destroy(parent);
    e.Step();
    e.StepFrames(60);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(sets, 10);
    EXPECT_EQ(childUpdates, 10);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The handle outlives its target harmlessly.
    pulse.SetEase(Ease::Linear).OnComplete([&] { ++completions; }).Kill(true);
    // Kill(true) on an animation that has already ended completes nothing, and the callback
    // attached just before it is not run either.
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweensKillEndsTheAnimationsOfOneTarget) {
    auto* coin = CreateGameObject("coin");
    auto* other = CreateGameObject("other");
    auto* marker = coin->AddComponent<Marker>();
    float a = 0.f, b = 0.f;
    int completions = 0;
    Tweens::Scale(coin->transform(), 2.f, 1.f).OnComplete([&] { ++completions; });
    Tweens::MoveY(coin->transform(), 2.f, 1.f);
    Animate(&a, 1.f, 1.f).SetTarget(marker);
    Tween kept = Animate(&b, 1.f, 1.f).SetTarget(other);
    Animate(&value, 1.f, 1.f);  // no target

    e.StepFrames(5);
    EXPECT_TRUE(Tweens::IsTweening(coin));
    // Naming a component ends only the animations aimed at that component; the two on the coin's
    // transform go on.
    EXPECT_EQ(Tweens::Kill(marker), 1);
    EXPECT_EQ(Tweens::Kill(coin->transform(), true), 2);  // completed: the scale jumps to its end
    EXPECT_EQ(coin->transform()->localScale(), Vector3(2.f, 2.f, 2.f));
    // Both transform animations were completed, but only the scale one has a callback.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens::IsTweening(coin));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Kill(coin), 0);
    // Left over are the animation aimed at the other object and the one without a target, which no
    // kill by target can reach.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
}

TEST_F(TweenTest, KillingAGameObjectsAnimationsIncludesItsComponents) {
    auto* coin = CreateGameObject("coin");
    Tweens::Scale(coin->transform(), 2.f, 1.f);
    Animate(&value, 1.f, 1.f).SetTarget(coin->AddComponent<Marker>());
    // One animation is aimed at the transform and one at the marker; naming the GameObject reaches
    // both.
    EXPECT_EQ(Tweens::Kill(coin), 2);
}

TEST_F(TweenTest, RealClockAnimationsIgnoreTheTimeScale) {
    Time::SetTimeScale(0.f);
    float scaled = 0.f, real = 0.f;
    int completions = 0;
    Animate(&scaled, 1.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the animation on the real clock, so it runs on at time scale 0 while
    // the other stands still.
    Animate(&real, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { ++completions; });
    e.StepFrames(30);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    e.StepFrames(30);
    EXPECT_EQ(real, 1.f);
    EXPECT_EQ(completions, 1);
    Time::SetTimeScale(2.f);
    e.StepFrames(15);
    // 15 frames at double speed are half a scaled second; the time spent at scale 0 added nothing.
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
}

// The floating label's sequence: rise, then after a pause shrink away, each step started by the
// completion of the one before. 0.25 s + 0.35 s + 0.25 s.
TEST_F(TweenTest, ACompletionMayStartTheNextAnimation) {
    auto* label = CreateGameObject("label")->transform();
    label->SetPosition({0.f, 1.f, 0.f});
    int goneAt = -1;
    Tweens::MoveY(label, 0.25f, 0.25f).SetRelative().SetEase(Ease::Linear).OnComplete([&] {
        Tweens::Scale(label, Vector3::Zero(), 0.25f).SetDelay(0.35f).SetEase(Ease::Linear).OnComplete([&] {
            goneAt = Time::frameCount();
        });
    });
    e.StepFrames(15);
    EXPECT_FLOAT_EQ(label->position().y, 1.25f);
    // The rise has left the count and the shrink, made inside its completion, has joined it,
    // though it is still in its delay.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    e.StepFrames(21);
    // Frame 36: the pause of 21 frames is just over and the scale has not changed yet. The shrink
    // takes 15 more frames, hence 51.
    EXPECT_EQ(label->localScale(), Vector3::One());
    e.StepFrames(30);
    EXPECT_EQ(goneAt, 51);
    EXPECT_EQ(label->localScale(), Vector3::Zero());
}

TEST_F(TweenTest, CallbacksMayEndAnimationsWhileTheFrameRuns) {
    float a = 0.f, b = 0.f, c = 0.f, later = 0.f;
    int cSets = 0;
    // Declared empty first because the callbacks capture them by reference; they are assigned
    // before the first frame calls anything.
    Tween tb, tc, made;
    Animate(&a, 1.f, 1.f).OnUpdate([&] {
        tb.Kill();  // b comes after a in this frame and must not be written
        // Both conditions are needed to make it only once: the first holds while it runs, the
        // second once it has finished and later is 1.
        if (!made.IsActive() && later == 0.f) made = Animate(&later, 1.f, 0.5f).SetEase(Ease::Linear);
    });
    tb = Animate(&b, 1.f, 1.f);
    tc = Tweens::To([&] { return c; }, [&](float v) { c = v; ++cSets; }, 1.f, 1.f).OnUpdate([&] { tc.Kill(); });

    e.Step();
    EXPECT_GT(a, 0.f);
    EXPECT_EQ(b, 0.f);
    // Its own OnUpdate ended it right after the first write, and the later frames add no second
    // one.
    EXPECT_EQ(cSets, 1);
    EXPECT_EQ(later, 0.f);  // made during this frame's pass: it first moves on the next frame
    EXPECT_TRUE(made.IsActive());
    e.StepFrames(30);
    EXPECT_EQ(later, 1.f);
    EXPECT_EQ(cSets, 1);

    // Ending everything from inside a callback.
    float x = 0.f, y = 0.f;
    // The callback of x ends everything, so y, which is next in the same pass, is never written.
    // The count of 0 also covers the animation of a, which was still running.
    Animate(&x, 1.f, 1.f).OnUpdate([] { Tweens::KillAll(); });
    Animate(&y, 1.f, 1.f);
    e.Step();
    EXPECT_EQ(y, 0.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsAnimation) {
    LogCapture log;
    float ok = 0.f;
    // The setter throws as soon as the value passes 0.2. A single logged exception shows that the
    // animation was ended then, not tried again on the following frames.
    Tween bad = Tweens::To([] { return 0.f; }, [](float v) {
                    if (v > 0.2f) throw std::runtime_error("label widget is gone");
                }, 1.f, 1.f).SetEase(Ease::Linear);
    Animate(&ok, 1.f, 1.f).SetEase(Ease::Linear);
    e.StepFrames(60);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "label widget is gone"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_FALSE(bad.IsActive());
    // The other animation runs in the same frames and must reach its end untouched by the
    // exception.
    EXPECT_EQ(ok, 1.f);
}

TEST_F(TweenTest, AnEndedAnimationLetsGoOfItsCallbacks) {
    auto token = std::make_shared<int>(0);
    // A handle held by its own callback is a cycle until the animation ends.
    auto self = std::make_shared<Tween>();
    *self = Animate(&value, 1.f, 0.1f).OnComplete([self, token] {}).OnUpdate([token] {});
    float other = 0.f;
    Tween killed = Animate(&other, 1.f, 1.f).OnUpdate([token] {});
    self.reset();
    // The local token, two captures in the first animation and one in the second. Resetting self
    // has dropped only the test's own share; the copy inside the callback keeps the handle alive.
    EXPECT_EQ(token.use_count(), 4);
    killed.Kill();
    e.StepFrames(6);
    // The kill released one capture, and the 0.1 s animation ended on its sixth frame and released
    // two, leaving the local token alone.
    EXPECT_EQ(token.use_count(), 1);
}

// A handle must stay usable in three states: its engine is gone, the engine has no TweenSystem, or
// it never had an animation. In each one it is inactive and its calls do nothing.
TEST(TweenHandle, StaysSafeWithoutAnEngineOrASystem) {
    Tween kept;
    float v = 0.f;
    {
        Engine e;
        EnsureTweenSystem(e);
        kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
        e.StepFrames(3);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // The FAIL inside the callback proves the point: Kill(true) through a handle whose engine is
    // gone must not run it.
    kept.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); }).Kill(true);

    Engine e;  // no TweenSystem
    LogCapture log;
    // Without the system, the request logs an error naming it and returns an inactive handle, so
    // chained calls need no check.
    Tween none = Tweens::Scale(CreateGameObject("x")->transform(), 2.f, 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TweenSystem"));
    none.SetLoops(-1).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(Tweens::Kill(nullptr), 0);

    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(empty, Tween{});
}
