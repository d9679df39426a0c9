// The value-animation phase of a busy screen: 500 running animations (pulsing scales, bobbing
// icons, counters and fades through a getter and a setter, some with an update callback), endless
// so that every frame advances all of them. Target: the phase allocates nothing per frame.
// Allocations are counted by the global operator new (see AllocationCounter.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// A field a getter and a setter animate, as a view animates its alpha or a shown number.
struct Animated : Component {
    float alpha = 0.f;
    int shown = 0;
    int updates = 0;
};

void BM_AnimationsPhase(benchmark::State& state) {
    Engine engine;
    TweenSystem* system = engine.AddSystem(std::make_unique<TweenSystem>());
    const int count = static_cast<int>(state.range(0));
    std::vector<Tween> tweens;
    tweens.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GameObject* go = CreateGameObject("Animated");
        go->transform()->SetPosition({0.01f * static_cast<float>(i), 0.f, 0.f});
        auto* a = go->AddComponent<Animated>();
        const float duration = 0.4f + 0.1f * static_cast<float>(i % 7);
        Tween t;
        switch (i % 5) {
            case 0: t = Tweens::Scale(go->transform(), 1.2f, duration).SetEase(Ease::InOutSine); break;
            case 1: t = Tweens::MoveY(go->transform(), 0.5f, duration).SetRelative(); break;
            case 2: t = Tweens::LocalMoveY(go->transform(), -0.3f, duration).SetEase(Ease::OutBack); break;
            case 3:
                t = Tweens::To([a] { return a->alpha; }, [a](float v) { a->alpha = v; }, 1.f, duration)
                        .SetEase(Ease::Linear)
                        .SetTarget(a)
                        .OnUpdate([a] { ++a->updates; });
                break;
            default:
                t = Tweens::To([a] { return a->shown; }, [a](int v) { a->shown = v; }, 1000, duration)
                        .SetTarget(a)
                        .SetUpdate(true);
                break;
        }
        tweens.push_back(t.SetLoops(-1, LoopType::Yoyo));
    }
    engine.Step();  // animations made in a frame first advance in the next one

    const double frame = engine.fixedDelta();
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        Time::Advance(frame);  // the clocks the phase reads, as the time phase moves them
        system->OnAnimations();
    }
    state.counters["allocs"] = bench::AllocationsPerIteration(before);
    state.counters["active"] = static_cast<double>(system->ActiveCount());
}
BENCHMARK(BM_AnimationsPhase)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
