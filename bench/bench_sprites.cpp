// Cost of the procedural art: SpriteLibrary::BuildAll draws every sprite of the game (UI, icons,
// world, enemies, the five maps) from a fresh library. Each sprite is made once per process, when
// it is first shown or ahead of that: the window's first frame makes what it shows, and a
// SpriteLibraryWorker draws the rest on a thread of its own after it, so this is what that worker
// (and a headless run that shows everything) pays in all.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/SpriteLibrary.h"
#include "game/art/GameArt.h"

namespace {

using engine::SpriteLibrary;

// A fresh library with the game's generators registered and nothing drawn.
std::unique_ptr<SpriteLibrary> GameLibrary() {
    auto library = std::make_unique<SpriteLibrary>();
    game::art::RegisterGameArt(*library);
    return library;
}

// The whole set, on the calling thread.
void BM_BuildAll(benchmark::State& state) {
    size_t sprites = 0, pixels = 0;
    double reportedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto library = GameLibrary();
        state.ResumeTiming();
        reportedMs += library->BuildAll();
        state.PauseTiming();
        sprites = library->builtCount();
        pixels = 0;
        for (const std::string& name : library->Names()) {
            const engine::Sprite* s = library->Find(name);
            pixels += static_cast<size_t>(s->image.width) * static_cast<size_t>(s->image.height);
        }
        library.reset();
        state.ResumeTiming();
    }
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
    // BuildAll's own clock, as the start-up log reports it.
    state.counters["reportedMs"] = reportedMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildAll)->Unit(benchmark::kMillisecond);

// The maps alone, one for each look of the worlds: the largest images, drawn pixel by pixel from
// noise.
void BM_BuildMaps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto library = GameLibrary();
        state.ResumeTiming();
        for (int world = 0; world < game::art::WorldLookCount(); ++world)
            benchmark::DoNotOptimize(library->Find(game::art::WorldLookOf(world).backdrop));
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMaps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
