// One frame of a crowded battle: the battle scene "Game" with N live enemies (half of them
// striking at the turret, half walking in from afar; walkers, runners, shooters and a few
// bosses), 500 turret shots in flight, the turret firing and 6 allies circling it. Enemies and
// turret are made too tough to die, so the battle keeps its size while it is measured.
//
// The frame runs with the physics world and the value animations installed (what a frame costs
// before drawing). The measured battle is placed afresh after a first one of the same size has
// played for 10 s, so that its frames are those of a battle that has been going on: the pools,
// the strikes' routines and their stocks have grown to what it keeps. Targets, median frame on
// one core in a release build: 1,000 enemies at most 40 us, 10,000 at most 300 us, 100,000 at
// most 4 ms; no allocation in a frame where nothing spawns or dies, whether routines start in it
// or not. Allocations are counted by the
// global operator new below and by the heap of game objects and components; routines started in a frame are counted from the handles the
// scheduler gives out, and a frame that makes, destroys or takes from the pool an object (enemy
// shots, allies' hit sparks, turret shots and their hit effects) spawns or kills. Frames are
// sorted into quiet ones (none of that), routine ones (no spawn, but a routine started: every
// strike and every ally's rest starts one) and spawn ones.
//
//   bench_combat [frames [enemies...]]   by default 100, 1,000 and 10,000 enemies, then 1,000 melee ones
//   (bench_combat 300 1000 10000 100000 for the three targets)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/pool/ObjectPool.h"
#include "game/combat/Units.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ObjectHeap.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/EnemyTemplates.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/combat/TurretProjectile.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/scenes/GameScene.h"
#include "game/records/EnemyConfig.h"
#include "game/waves/EnemyGenerator.h"

namespace {
std::size_t g_allocations = 0;
// Every allocation so far: the global heap's and the object heap's places.
std::size_t Allocations() { return g_allocations + engine::object_heap::Stats().allocations; }
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    if (void* p = std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                          ~(static_cast<std::size_t>(align) - 1)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace game;
using engine::Vector3;

constexpr int kShotsInFlight = 500;
constexpr int kAllies = 6;
constexpr int kWarmUpFrames = 60;
// Frames the first battle plays after its shots have left (see Run).
constexpr int kSettleFrames = 600;

// Hands out routine ids: the difference between two probes is the number of routines started in
// between (plus the probe's own).
struct Probe : engine::Component {
    static engine::Routine Wait() { co_await engine::NextFrame{}; }
    std::uint64_t NextRoutineId() { return StartCoroutine(Wait()).id; }
    // Instance ids likewise count the objects and components made in between.
    static int NextObjectId() { return engine::Object().GetInstanceID(); }
};

// Hear and feel nothing and keep nothing: sounds and haptics cost the game only their calls.
struct SilentAudio final : engine::AudioBackend {
    void Play(int, std::string_view, float, bool) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
    bool IsPlaying(int) const override { return false; }
};
struct SilentHaptics final : engine::HapticsBackend {
    void Play(engine::HapticType) override {}
};

struct Figures {
    int enemies = 0;
    bool shooters = true;
    double meanUs = 0, medianUs = 0, p95Us = 0, maxUs = 0;
    std::size_t frames = 0;
    std::size_t quietFrames = 0;        // nothing made or destroyed, no routine started
    std::size_t quietAllocations = 0;   // allocations in those frames
    std::size_t routineFrames = 0;      // no spawn, but routines started
    std::size_t routinesStarted = 0;
    std::size_t routineAllocations = 0;
    std::size_t spawnFrames = 0;        // an object was made, destroyed or taken from the pool
    std::size_t spawnAllocations = 0;
    std::size_t liveEnemies = 0, shotsInFlight = 0, enemyShots = 0;
};

std::filesystem::path TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-combat-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Enemies that shrug off every hit; the types keep their speeds, reaches and strikes.
void MakeEnemiesTough(GameManager& gm) {
    auto types = std::make_shared<EnemyConfig>(*gm.configManager->enemyConfig);
    for (Enemy& e : types->enemyList) e.hp = 1e9f;
    gm.configManager->enemyConfig = std::move(types);
}

// Five in a hundred are bosses, twenty shooters, twenty-five runners, the rest walkers; without
// shooters, walkers take their place.
int KindOf(int i, bool withShooters) {
    switch (i % 20) {
        case 0: return EnemyKind::Boss;
        case 1: case 2: case 3: case 4: return withShooters ? EnemyKind::Shooter : EnemyKind::Walker;
        case 5: case 6: case 7: case 8: case 9: return EnemyKind::Runner;
        default: return EnemyKind::Walker;
    }
}

// An enemy as the spawner makes it. In a battle enemies arrive one by one, so their strikes do
// not fall in step: the first strike of this one comes within one interval.
void SpawnEnemy(GameManager& gm, int kind, Vector3 at) {
    engine::GameObject* go = engine::Instantiate(EnemyTemplates()[kind], at, 0.f);
    auto* enemy = go->GetComponent<EnemyController>();
    enemy->InitEnemy();
    enemy->nextFire() = engine::Time::time() + engine::Random::Range(0.f, enemy->attackSpeed);
    gm.enemyList.emplace_back(go);
}

// A turret shot flying outward from a ring beyond the enemies, with nothing in its way.
void FireOutward(TurretController& turret, int i) {
    const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kShotsInFlight;
    const Vector3 dir{std::cos(a), std::sin(a), 0.f};
    engine::GameObject* go = engine::ObjectPool::Spawn(turret.turretProjectile, dir * 8.f, 0.f);
    go->transform()->SetRight(dir);
    go->GetComponent<TurretProjectile>()->Initial(dir, 0.1f, 0.f, false);
}

Figures Run(int enemies, int frames, bool withShooters) {
    Figures f;
    f.enemies = enemies;
    f.shooters = withShooters;
    const std::filesystem::path dataDir = TempDataDir();
    {
        auto store = engine::SettingsStore::OpenInDir(dataDir);
        engine::PlayerPrefs::Use(store.get());
        engine::Engine e;
        e.AddSystem(std::make_unique<engine::PhysicsWorld>());
        e.AddSystem(std::make_unique<engine::TweenSystem>());
        engine::Random::InitState(11);
        RegisterScenes();
        engine::SceneManager::LoadSceneNow(kGameSceneName);
        e.Step();
        GameManager& gm = *GameManager::instance;

        // A battle without the spawner's turns: this run places its own enemies.
        gm.InitGame();
        gm.enemyGenerator->StopAllCoroutines();
        gm.RemoveAllEnemies();
        MakeEnemiesTough(gm);
        // Far more than 10,000 enemies take off in a run, and short enough for the HUD's
        // "hit points/maximum" text to fit a string without the heap, as a battle's values do.
        gm.dataManager->turretHpUpgradeData[0].currentValue = 9'999'999;
        TurretController& turret = *gm.turretController;
        turret.LoadTurretConfig();
        gm.fireBallManager->ShowFireBall(kAllies);
        // Shots fly on past the field instead of ending at its borders.
        if (engine::GameObject* borders = engine::FindGameObjectByPath("MapBorders")) borders->SetActive(false);
        e.Step();

        // Half strike at the turret from where their reach ends, half walk in from the edge.
        const float melee = gm.enemyAttackRange * 0.95f;
        const auto& types = gm.configManager->enemyConfig->enemyList;
        auto placeEnemies = [&] {
            for (int i = 0; i < enemies; ++i) {
                const int kind = KindOf(i, withShooters);
                const float a = engine::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
                float r;
                if (i % 2 == 0) {
                    r = types[kind].atkType == AttackType::RANGE
                            ? game::RangeUnitsToWorld(types[kind].atkRange) * 0.95f
                            : melee;
                } else {
                    r = engine::Random::Range(6.f, 7.f);
                }
                SpawnEnemy(gm, kind, {r * std::cos(a), r * std::sin(a), 0.f});
            }
        };
        // The shots leave over the warm-up, a few a frame, as a turret fires them.
        constexpr int kShotsPerFrame = kShotsInFlight / (kWarmUpFrames / 2);
        auto warmUp = [&] {
            for (int i = 0, fired = 0; i < kWarmUpFrames; ++i) {
                for (int k = 0; k < kShotsPerFrame && fired < kShotsInFlight; ++k) FireOutward(turret, fired++);
                e.Step();
            }
        };

        // A long battle first, until it has settled: the enemies' first shots have landed and
        // their sparks are gone, and the pools, the strikes' routines and their stocks have grown
        // to what the battle keeps. Then the measured one, placed afresh on what that one left:
        // the frames of a battle that has been going on, with the crowd as it stands at the start.
        placeEnemies();
        warmUp();
        for (int i = 0; i < kSettleFrames; ++i) e.Step();
        gm.RemoveAllEnemies();
        for (TurretProjectile* shot : engine::FindObjectsOfType<TurretProjectile>())
            engine::ObjectPool::Despawn(shot->gameObject());
        e.Step();
        placeEnemies();

        auto* probe = engine::CreateGameObject("Probe")->AddComponent<Probe>();
        // Taking an instance from the pool is a spawn too: the turret's shots and their hit effect.
        engine::GameObject* sample = engine::ObjectPool::Spawn(turret.turretProjectile, {0.f, -20.f, 0.f}, 0.f);
        const engine::Template* shotHit = sample->GetComponent<TurretProjectile>()->projectileFx;
        engine::ObjectPool::Despawn(sample);
        auto pooledOut = [&turret, shotHit] {
            engine::ObjectPool* pool = engine::ObjectPool::Current();
            int out = pool->InstanceCount(turret.turretProjectile) - pool->InactiveCount(turret.turretProjectile);
            if (shotHit) out += pool->InstanceCount(*shotHit) - pool->InactiveCount(*shotHit);
            return out;
        };
        warmUp();

        std::vector<double> us;
        us.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const int objectsBefore = Probe::NextObjectId();
            const std::size_t inSceneBefore = e.activeScene().objects().size();
            const int pooledBefore = pooledOut();
            const std::uint64_t idBefore = probe->NextRoutineId();
            const std::size_t allocBefore = Allocations();
            const auto t0 = std::chrono::steady_clock::now();
            e.Step();
            const auto t1 = std::chrono::steady_clock::now();
            const std::size_t allocs = Allocations() - allocBefore;
            const std::uint64_t started = probe->NextRoutineId() - idBefore - 1;
            const int made = Probe::NextObjectId() - objectsBefore - 1;
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());

            // Shots going back to the pool can hide one taken out in the same frame; taking needs
            // an instance that was back, so any change counts.
            if (made > 0 || e.activeScene().objects().size() != inSceneBefore || pooledOut() != pooledBefore) {
                ++f.spawnFrames;
                f.spawnAllocations += allocs;
            } else if (started > 0) {
                ++f.routineFrames;
                f.routinesStarted += started;
                f.routineAllocations += allocs;
            } else {
                ++f.quietFrames;
                f.quietAllocations += allocs;
            }
        }
        std::size_t alive = 0;
        for (const auto& go : gm.enemyList)
            if (go && go->GetComponent<EnemyController>()->currentState() != EnemyController::STATE::DIE) ++alive;
        f.liveEnemies = alive;
        f.shotsInFlight = engine::FindObjectsOfType<TurretProjectile>().size();
        f.enemyShots = EnemyProjectile::LiveCount();

        f.frames = us.size();
        double sum = 0;
        for (double v : us) sum += v;
        f.meanUs = sum / static_cast<double>(us.size());
        std::sort(us.begin(), us.end());
        f.medianUs = us[us.size() / 2];
        f.p95Us = us[us.size() * 95 / 100];
        f.maxUs = us.back();
        engine::PlayerPrefs::Use(nullptr);
    }
    std::filesystem::remove_all(dataDir);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetStderrEnabled(false);
    // The built-in null backends record every call, which a long run would keep growing.
    engine::AudioBackend::Install(std::make_unique<SilentAudio>());
    engine::Haptics::Install(std::make_unique<SilentHaptics>());
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::printf("bench_combat: %d measured frames of 1/60 s after %d warm-up frames; %d turret shots in flight, "
                "%d allies\n",
                frames, kWarmUpFrames, kShotsInFlight, kAllies);
    std::printf("%14s %9s %9s %9s %9s | %6s %6s | %18s | %26s | %16s\n", "enemies", "mean us", "median", "p95",
                "max", "alive", "shots", "quiet frames/allocs", "routine frames/starts/allocs", "spawn frames/allocs");
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {100, 1000, 10000};
    // Shooters fire a new shot object nearly every frame of a large battle; without them most frames
    // spawn nothing, which is where the allocation count says something.
    struct Row {
        int enemies;
        bool shooters;
    };
    std::vector<Row> rows;
    for (int n : sizes) rows.push_back({n, true});
    if (argc <= 2) rows.push_back({1000, false});
    const Figures* thousand = nullptr;
    const Figures* tenThousand = nullptr;
    std::vector<Figures> results;
    results.reserve(rows.size());
    for (const Row& row : rows) {
        const Figures& f = results.emplace_back(Run(row.enemies, frames, row.shooters));
        if (f.shooters && f.enemies == 1000) thousand = &f;
        if (f.shooters && f.enemies == 10000) tenThousand = &f;
        std::printf("%6d %-7s %9.1f %9.1f %9.1f %9.1f | %6zu %6zu | %8zu / %-7zu | %8zu / %6zu / %-8zu | %6zu / %-7zu\n",
                    f.enemies, f.shooters ? "" : "melee", f.meanUs, f.medianUs, f.p95Us, f.maxUs, f.liveEnemies, f.shotsInFlight,
                    f.quietFrames, f.quietAllocations, f.routineFrames, f.routinesStarted, f.routineAllocations,
                    f.spawnFrames, f.spawnAllocations);
        std::fflush(stdout);
    }
    if (thousand && tenThousand)
        std::printf("10,000 enemies take %.1f times the 1,000-enemy frame (median), %.1f times (95th percentile)\n",
                    tenThousand->medianUs / thousand->medianUs, tenThousand->p95Us / thousand->p95Us);
    return 0;
}
