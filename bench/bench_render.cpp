// Rendering with SDL's software renderer at 720 x 1280, on one core:
// - a busy synthetic frame: a full-screen map, 300 sprites (units, icons, particles, some turned,
//   some 9-sliced panels and buttons, some fill bars) and 100 texts, Latin and Chinese;
// - the game's own battle frame: the battle scene "Game" in world 1, stepped headless between the
//   timed renders, so every frame shows the battle as it moves. Target: 4 ms a frame at most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/audio/SoundSynth.h"
#include "desktop/render/OffscreenRenderer.h"
#include "desktop/text/FontService.h"
#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/art/GameArt.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawSprite;
using engine::DrawText;

constexpr int kSprites = 300;
constexpr int kTexts = 100;

struct Scene {
    DrawList list;
    std::vector<size_t> counterTexts;  // command indices of texts that change every frame
};

// A deterministic frame of the given make-up.
Scene BuildScene(int changingTexts) {
    auto& library = engine::SpriteLibrary::Shared();
    if (!library.Has("ui_panel")) game::art::RegisterGameArt(library);
    library.BuildAll();
    const char* units[] = {"enemy_walker_walk_0", "enemy_runner_walk_1", "enemy_shooter_idle", "bullet",
                           "coin", "hit_spark_1", "particle_soft", "ally_orb", "prop_tree_meadow", "prop_rock_desert"};
    const char* icons[] = {"icon_gold", "icon_gem", "icon_heart", "icon_shield", "icon_sword", "icon_speed"};
    const char* panels[] = {"ui_panel", "ui_button_green", "ui_button_orange", "ui_slot", "ui_tab_on"};
    const char* texts[] = {"Wave 12", "攻击力", "生命值", "升级", "金币 +120", "Lv.8", "暴击率 15%", "Claim x2",
                           "观看视频可以获得双倍奖励", "12:30"};
    engine::Random::InitState(1234);
    auto rnd = [](float lo, float hi) { return engine::Random::Range(lo, hi); };

    Scene scene;
    DrawSprite map;
    map.sprite = "map_world_0";
    map.dest = {0, 0, 720, 840};
    scene.list.Add(map);
    int sprites = 1;
    for (; sprites < 200; ++sprites) {  // the battle: units and effects, a fifth of them turned
        DrawSprite d;
        d.sprite = units[sprites % 10];
        const float size = rnd(32.f, 110.f);
        d.dest = {rnd(0.f, 720.f - size), rnd(0.f, 840.f - size), size, size};
        if (sprites % 5 == 0) d.rotation = rnd(0.f, 360.f);
        if (sprites % 7 == 0) d.color = Color(1.f, 0.8f, 0.8f, 0.7f);
        d.flipX = sprites % 3 == 0;
        scene.list.Add(d);
    }
    for (int i = 0; sprites < kSprites; ++sprites, ++i) {  // the board: panels, buttons, icons, bars
        DrawSprite d;
        const float x = 20.f + (i % 4) * 175.f, y = 860.f + (i / 4) * 16.f;
        if (i % 4 == 0) {
            d.sprite = panels[i % 5];
            d.dest = {x, y, 165.f, 60.f};
            d.sliced = true;
        } else if (i % 4 == 1) {
            d.sprite = icons[i % 6];
            d.dest = {x, y, 48.f, 48.f};
        } else if (i % 4 == 2) {
            d.sprite = "ui_bar_fill_green";
            d.dest = {x, y, 150.f, 20.f};
            d.sliced = true;
            d.fill = engine::FillMethod::Horizontal;
            d.fillAmount = rnd(0.1f, 1.f);
        } else {
            d.sprite = "ui_circle";
            d.dest = {x, y, 56.f, 56.f};
            d.fill = engine::FillMethod::Radial360;
            d.fillAmount = rnd(0.1f, 0.9f);
        }
        scene.list.Add(d);
    }
    for (int i = 0; i < kTexts; ++i) {
        DrawText t;
        t.text = texts[i % 10];
        t.font = i % 2 ? "Noto Sans CJK SC" : "DejaVu Sans";
        t.size = 22.f + (i % 4) * 6.f;
        t.rect = {20.f + (i % 5) * 140.f, 20.f + (i / 5) * 62.f, 130.f, 50.f};
        t.color = i % 3 ? Color::White() : Color(1.f, 0.85f, 0.2f, 1.f);
        if (i < changingTexts) scene.counterTexts.push_back(scene.list.commands().size());
        scene.list.Add(t);
    }
    return scene;
}

// Changes the counter texts, as a gold counter or a timer would.
void Tick(Scene& scene, int64_t frame) {
    int k = 0;
    for (size_t index : scene.counterTexts) {
        auto& cmd = const_cast<engine::DrawCommand&>(scene.list.commands()[index]);
        cmd.text.text = std::to_string(1000 + frame * 7 + k++);
    }
}

void RenderFrames(benchmark::State& state, int changingTexts, bool smooth, bool baking = true) {
    Scene scene = BuildScene(changingTexts);
    desktop::OffscreenRenderer offscreen(720, 1280);
    offscreen.rasterizer().spriteTextures().SetSmooth(smooth);
    offscreen.rasterizer().SetBaking(baking);
    offscreen.Render(scene.list);  // uploads and first renders of the texts
    int64_t frame = 0;
    for (auto _ : state) {
        Tick(scene, ++frame);
        offscreen.Render(scene.list, Color::FromHexRGB(0x1b1f2a));
        benchmark::DoNotOptimize(offscreen.PixelAt(360, 640));
    }
    state.counters["sprites"] = kSprites;
    state.counters["texts"] = kTexts;
    state.counters["textRenders"] = benchmark::Counter(static_cast<double>(offscreen.rasterizer().textCache().renders()));
}

// Every text the same as the frame before (all from the cache).
void BM_Frame_CachedTexts(benchmark::State& state) { RenderFrames(state, 0, true); }
// Ten of the texts change every frame (counters, timers).
void BM_Frame_TenTextsChange(benchmark::State& state) { RenderFrames(state, 10, true); }
// The same with nearest-pixel sprite scaling.
void BM_Frame_TenTextsChange_Nearest(benchmark::State& state) { RenderFrames(state, 10, false); }

// Every sprite scaled, turned and tinted by SDL on every frame (what baking saves).
void BM_Frame_TenTextsChange_NoBaking(benchmark::State& state) { RenderFrames(state, 10, true, false); }

// The battle scene in a fresh settings folder, a battle of world 1 under way.
class Battle {
public:
    Battle() {
        engine::Debug::SetStderrEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-render-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store_ = engine::SettingsStore::OpenInDir(dir_);
        engine::PlayerPrefs::Use(store_.get());
        engine::Engine::Options options;
        options.seed = 11;
        options.seedGiven = true;
        engine_ = std::make_unique<engine::Engine>(options);
        engine::InstallStandardSystems(*engine_);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        engine_->Step();
        game::GameManager::instance->InitGame();
        engine::Time::SetTimeScale(1.f);
        hub_ = engine_->GetSystem<engine::RenderHub>();
        hub_->SetEnabled(true);
        for (int i = 0; i < 20 * 60; ++i) engine_->Step();  // twenty seconds in: enemies on the way
    }
    ~Battle() {
        engine_.reset();
        engine::PlayerPrefs::Use(nullptr);
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Step() { engine_->Step(); }
    const engine::DrawList& list() const { return hub_->drawList(); }
    engine::Color background() const { return hub_->clearColor(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    engine::RenderHub* hub_ = nullptr;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    desktop::OffscreenRenderer offscreen(720, 1280);
    for (int i = 0; i < 3; ++i) {  // uploads, first bakes
        battle.Step();
        offscreen.Render(battle.list(), battle.background());
    }
    size_t commands = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Step();
        commands += battle.list().commands().size();
        state.ResumeTiming();
        offscreen.Render(battle.list(), battle.background());
        benchmark::DoNotOptimize(offscreen.PixelAt(360, 640));
    }
    state.counters["commands"] = benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kAvgIterations);
    state.counters["baked"] = static_cast<double>(offscreen.rasterizer().bakedCount());
}

// Start-up cost of the synthesised sound effects and music.
void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : desktop::SoundSynth::ClipNames())
            benchmark::DoNotOptimize(desktop::SoundSynth::Synthesize(name));
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_CachedTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_TenTextsChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_TenTextsChange_Nearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_TenTextsChange_NoBaking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
