// Eight threads hand 10,000 callbacks each to the game thread through the ad bridge's queue while
// the game thread runs frames and drains it: every action must run once, on the game thread, in the
// order its thread handed them over. Run under ThreadSanitizer by ./test tsan.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "game/platform/ads/PeloraAds.h"

int main() {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 10000;
    using game::PeloraAds;

    PeloraAds::Configure(game::AdConfig::Off());  // the keep-alive pass has nothing to do
    engine::Engine engine;
    PeloraAds::PeloraAdDriver::Instance();
    const std::thread::id gameThread = std::this_thread::get_id();
    const PeloraAds::MainThread mainThread = PeloraAds::MainThreadOfThisEngine();

    std::array<std::vector<int>, kThreads> ran;  // touched by the game thread only
    std::atomic<int> offThread{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i) {
                mainThread.Run([&, t, i] {
                    if (std::this_thread::get_id() != gameThread) offThread.fetch_add(1);
                    ran[t].push_back(i);
                });
            }
        });
    }

    const auto start = std::chrono::steady_clock::now();
    go.store(true, std::memory_order_release);
    long frames = 0;
    size_t total = 0;
    while (total < size_t(kThreads) * kPerThread) {
        engine.Step();
        ++frames;
        total = 0;
        for (const auto& r : ran) total += r.size();
        if (frames > 50'000'000) break;
    }
    for (auto& th : threads) th.join();
    engine.StepFrames(2);  // nothing more may arrive
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        if (ran[t].size() != size_t(kPerThread)) {
            std::fprintf(stderr, "thread %d: %zu actions ran, %d handed over\n", t, ran[t].size(), kPerThread);
            ++failures;
            continue;
        }
        for (int i = 0; i < kPerThread; ++i) {
            if (ran[t][i] != i) {
                std::fprintf(stderr, "thread %d: action %d ran in place %d\n", t, ran[t][i], i);
                ++failures;
                break;
            }
        }
    }
    if (offThread.load() != 0) {
        std::fprintf(stderr, "%d actions ran off the game thread\n", offThread.load());
        ++failures;
    }
    std::printf("platform stress: %d threads x %d callbacks drained in %ld frames, %.1f ms: %s\n", kThreads, kPerThread,
                frames, ms, failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
