// The platform services' cost per frame while nothing is pending: the ad driver's frame (one empty
// queue check, the configuration test, one time comparison; target below 1 us) and the emulated
// SDKs' part of the events phase (the two workers caught up with nothing due, no overlay up).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "game/platform/ads/PeloraAds.h"
#include "sdk/EmulatedSdks.h"

namespace {

void BM_AdDriverFrameWithoutCallbacks(benchmark::State& state) {
    game::PeloraAds::Configure(game::AdConfig::Publisher());
    engine::Engine engine;
    game::PeloraAds::PeloraAdDriver::Instance();
    const auto before = bench::Allocations();
    for (auto _ : state) game::PeloraAds::DrainAndTick();
    state.counters["allocs/frame"] = bench::AllocationsPerIteration(before);
}
BENCHMARK(BM_AdDriverFrameWithoutCallbacks);

void BM_EmulatedSdksEventsPhase(benchmark::State& state) {
    engine::Engine engine;
    sdk::EmulatedSdks* sdks = sdk::InstallEmulatedSdks(engine, {});
    const auto before = bench::Allocations();
    for (auto _ : state) sdks->OnEvents();
    state.counters["allocs/frame"] = bench::AllocationsPerIteration(before);
}
BENCHMARK(BM_EmulatedSdksEventsPhase);

}  // namespace

BENCHMARK_MAIN();
