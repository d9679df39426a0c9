// One frame of 2,000 objects with a per-frame hook and 2,000 routines waiting on the clock.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Times Engine::Step over a crowd of walkers, each moving itself in Update and holding one waiting
// routine; the objects are built and stepped once before timing starts.
struct Walker : Component {
    float speed = 1.f;
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.x += speed * Time::deltaTime();
        // Restarts at exactly -10, dropping any overshoot, so x stays bounded however many frames
        // run.
        if (p.x > 10.f) p.x = -10.f;
        transform()->SetLocalPosition(p);
    }
    Routine Idle() {
        // Waits again after each wake-up, so the routine never finishes by itself.
        for (;;) co_await WaitForSeconds(3600.f);
    }
};

void BM_Frame(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = CreateGameObject("walker")->AddComponent<Walker>();
        // Speeds cycle from 0.5 to 6.5: i = 6 gives 6.5, i = 7 gives 0.5 again.
        w->speed = 0.5f + static_cast<float>(i % 7);
        w->StartCoroutine(w->Idle());
    }
    e.Step();  // first frame runs the starts
    for (auto _ : state) e.Step();
    state.counters["objects"] = n;
    state.counters["routines"] = static_cast<double>(e.routines().count());
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
