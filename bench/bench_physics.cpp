// Cost of the 2D physics the battle leans on. Targets: one OverlapCircleNonAlloc among 2,000
// colliders in at most 20 us and without allocating; one physics phase with 1,000 moving
// triggers and 500 small ones, and with 10,000 and 500, growing no faster than the colliders,
// without allocating. Allocations are counted by the global operator new (see
// AllocationCounter.h) and reported per iteration ("allocs").
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Units.h"

namespace {
using namespace engine;

constexpr int kEnemyLayer = 8;
constexpr int kShotLayer = 9;
// A portrait battle map in world units, and the turret's range (100 range units).
constexpr float kHalfWidth = 10.f, kHalfHeight = 18.f;
constexpr float kRange = game::RangeUnitsToWorld(100.f);

struct EnterCounter : Component {
    static inline size_t enters = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

struct Battle {
    // `spread` scales the map.
    explicit Battle(float spread = 1.f) : halfWidth(kHalfWidth * spread), halfHeight(kHalfHeight * spread) {
        if (!PhysicsWorld::Current()) engine.AddSystem(std::make_unique<PhysicsWorld>());
        world = PhysicsWorld::Current();
        Random::InitState(7);
        enemies = CreateGameObject("Enemies")->transform();
        shots = CreateGameObject("Shots")->transform();
    }
    Vector3 RandomPoint() { return {Random::Range(-halfWidth, halfWidth), Random::Range(-halfHeight, halfHeight), 0.f}; }
    // Enemies alternate circles and boxes, as the game mixes both.
    Transform* AddEnemy(bool counting) {
        GameObject* go = CreateGameObject("Enemy", enemies);
        go->tag = "Enemy";
        go->layer = kEnemyLayer;
        go->transform()->SetPosition(RandomPoint());
        Collider2D* c;
        if (go->GetInstanceID() % 2) {
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.3f);
            c = circle;
        } else {
            auto* box = go->AddComponent<BoxCollider2D>();
            box->SetSize({0.5f, 0.7f});
            c = box;
        }
        c->SetIsTrigger(true);
        if (counting) go->AddComponent<EnterCounter>();
        return go->transform();
    }
    Transform* AddShot() {
        GameObject* go = CreateGameObject("Shot", shots);
        go->tag = "Shot";
        go->layer = kShotLayer;
        go->transform()->SetPosition(RandomPoint());
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(0.05f);
        c->SetIsTrigger(true);
        go->AddComponent<EnterCounter>();
        return go->transform();
    }

    // Keeps a walker on the map: past an edge it comes back in from the other side.
    void Walk(Transform* t, Vector3 step) const {
        Vector3 p = t->localPosition() + step;
        if (p.x > halfWidth) p.x -= 2 * halfWidth;
        if (p.x < -halfWidth) p.x += 2 * halfWidth;
        if (p.y > halfHeight) p.y -= 2 * halfHeight;
        if (p.y < -halfHeight) p.y += 2 * halfHeight;
        t->SetLocalPosition(p);
    }

    float halfWidth, halfHeight;
    Engine engine;
    PhysicsWorld* world;
    Transform* enemies;
    Transform* shots;
};

// The turret's search with nothing moved since the last query.
void BM_OverlapCircleNonAlloc(benchmark::State& state) {
    Battle battle;
    for (int i = 0; i < 2000; ++i) battle.AddEnemy(false);
    battle.engine.Step();
    Collider2D* buffer[64];
    const int mask = LayerMask::GetMask({kEnemyLayer});
    int found = 0;
    Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, kRange, buffer, mask);  // first call may grow scratch
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        found = Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, kRange, buffer, mask);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["allocs"] = bench::AllocationsPerIteration(before);
    state.counters["found"] = found;
}
BENCHMARK(BM_OverlapCircleNonAlloc)->Unit(benchmark::kMicrosecond);

// The same search after every enemy walked a step, as in a frame: the query places them anew.
// The walk itself is timed too (it is the same in every frame with or without physics).
void BM_OverlapCircleAfterAllMoved(benchmark::State& state) {
    Battle battle;
    std::vector<Transform*> walkers;
    for (int i = 0; i < 2000; ++i) walkers.push_back(battle.AddEnemy(false));
    battle.engine.Step();
    Collider2D* buffer[64];
    const int mask = LayerMask::GetMask({kEnemyLayer});
    Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, kRange, buffer, mask);
    const size_t before = bench::Allocations();
    float dir = 0.02f;
    for (auto _ : state) {
        for (Transform* w : walkers) battle.Walk(w, {dir, -dir, 0.f});
        benchmark::DoNotOptimize(Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, kRange, buffer, mask));
    }
    state.counters["allocs"] = bench::AllocationsPerIteration(before);
}
BENCHMARK(BM_OverlapCircleAfterAllMoved)->Unit(benchmark::kMicrosecond);

// The walk alone, to subtract from the figure above.
void BM_WalkOnly(benchmark::State& state) {
    Battle battle;
    std::vector<Transform*> walkers;
    for (int i = 0; i < 2000; ++i) walkers.push_back(battle.AddEnemy(false));
    for (auto _ : state) {
        for (Transform* w : walkers) battle.Walk(w, {0.02f, -0.02f, 0.f});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMicrosecond);

// One physics phase: N walking triggers (the first argument) and 500 small fast shots, all moved
// between phases (the moves are not timed); every new pair is delivered to an enter handler on
// both sides. With the second argument 1 the enemies' layer ignores itself, as the battle sets it
// up: enemies then make contacts only with shots. The map grows with the crowd, so that it is as
// dense at 10,000 as at 1,000.
void BM_PhysicsStep(benchmark::State& state) {
    Battle battle(std::sqrt(static_cast<float>(state.range(0)) / 1000.f));
    if (state.range(1)) Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    std::vector<Transform*> walkers, shots;
    for (int i = 0; i < state.range(0); ++i) walkers.push_back(battle.AddEnemy(true));
    for (int i = 0; i < 500; ++i) shots.push_back(battle.AddShot());
    battle.engine.Step();
    std::vector<Vector3> shotSteps;
    for (size_t i = 0; i < shots.size(); ++i) {
        const float a = Random::Range(0.f, 6.2831853f);
        shotSteps.push_back({0.1f * std::cos(a), 0.1f * std::sin(a), 0.f});
    }
    // Settle the scratch storage before counting.
    for (int i = 0; i < 60; ++i) battle.world->OnPhysics();
    EnterCounter::enters = 0;
    const size_t before = bench::Allocations();
    size_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Transform* w : walkers) battle.Walk(w, {0.f, -0.01f, 0.f});
        for (size_t i = 0; i < shots.size(); ++i) battle.Walk(shots[i], shotSteps[i]);
        state.ResumeTiming();
        battle.world->OnPhysics();
        ++steps;
    }
    state.counters["allocs"] = bench::AllocationsPerIteration(before);
    state.counters["enterCalls"] = static_cast<double>(EnterCounter::enters) / static_cast<double>(steps);
    state.counters["contacts"] = static_cast<double>(battle.world->contactCount());
}
BENCHMARK(BM_PhysicsStep)->Args({1000, 0})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
