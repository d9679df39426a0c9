// Other threads (an SDK's, the window system's) hand work and lifecycle events to the frame.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Posted work runs inside Step, on the thread that calls it, so the vectors need no lock and can
// be summed between steps.
TEST(Handoff, WorkPostedFromManyThreadsRunsOnceEachInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 5000;
    Engine e;
    std::array<std::vector<int>, kThreads> ran;  // written by the frame only
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            started.fetch_add(1);
            // t and i are captured by value because the work runs after the loop has moved on.
            for (int i = 0; i < kPerThread; ++i) e.Post([&ran, t, i] { ran[t].push_back(i); });
        });
    }
    size_t total = 0;
    // Ends once 4 * 5000 = 20000 pieces of work have run.
    while (total < size_t(kThreads) * kPerThread) {  // the frame runs while the threads post
        e.Step();
        total = 0;
        for (auto& r : ran) total += r.size();
    }
    for (auto& th : threads) th.join();
    // Extra frames after the join: work that ran a second time would push a size above 5000.
    e.StepFrames(2);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), size_t(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t << " out of order";
    }
}

TEST(Handoff, WorkPostedByPostedWorkWaitsForTheNextFrame) {
    Engine e;
    int frame = 0, ranIn = -1;
    // ranIn keeps the frame number at the time the inner work runs: -1 means not yet, 0 would mean
    // the same frame.
    e.Post([&] { e.Post([&] { ranIn = frame; }); });
    e.Step();
    EXPECT_EQ(ranIn, -1);
    frame = 1;
    e.Step();
    EXPECT_EQ(ranIn, 1);
}

TEST(Handoff, FocusAndQuitFromAnotherThreadArriveInTheFrame) {
    Engine e;
    struct Listener : Component {
        std::vector<bool> focus;
        void OnApplicationFocus(bool f) override { focus.push_back(f); }
    };
    auto* l = CreateGameObject("l")->AddComponent<Listener>();
    std::thread other([&] {
        e.NotifyFocus(false);
        e.NotifyFocus(true);
        e.RequestQuit(3);
    });
    std::thread another([&] { e.RequestQuit(1); });
    other.join();
    another.join();
    // Both threads are joined first, so everything they sent is waiting when this one frame runs.
    e.Step();
    EXPECT_EQ(l->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(e.exitCode(), 3) << "the worst of the codes asked for";
}

}  // namespace
