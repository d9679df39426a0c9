// The UI work of a battle frame with the battle screen and its board open: all four tabs built,
// 40 rows (the shipped catalogue and five more attack rows), every set unlocked. One frame's UI
// work is the rows' affordability checks and the battle screen's timers (their per-frame hooks),
// the UI preparation the event system runs (transforms, layout, scroll clamps) and the draw list
// of every UI layer. Counters: rows, draw commands and layout passes per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/StandardSystems.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/UIRenderSystem.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kExtraRows = 5;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// A copy of the shipped assets with five more attack rows, unlocked by a set of their own.
fs::path AssetsWithExtraRows(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(game::AssetsDir(), dir, fs::copy_options::recursive);
    json catalogue = ReadJson(dir / "config" / "turret_config.json");
    json locks = ReadJson(dir / "config" / "turret_lock_config.json");
    json set = {{"attSet", json::array()}, {"unlockPrice", 9999}};
    for (int i = 1; i <= kExtraRows; ++i) {
        json row = catalogue["ATK"][0];
        row["nameID"] = "BENCH_ROW_" + std::to_string(i);
        catalogue["ATK"].push_back(row);
        set["attSet"].push_back(row["nameID"]);
    }
    locks["ATK"].push_back(set);
    std::ofstream(dir / "config" / "turret_config.json", std::ios::trunc) << catalogue.dump(1);
    std::ofstream(dir / "config" / "turret_lock_config.json", std::ios::trunc) << locks.dump(1);
    return dir;
}

// The battle scene in a battle, the board's four tabs opened once, back on the attack tab.
class Battle {
public:
    Battle() {
        engine::Debug::SetStderrEnabled(false);
        const fs::path root = fs::temp_directory_path() / ("bench-battle-ui-" + std::to_string(::getpid()));
        engine::Application::Configure().streamingAssets = AssetsWithExtraRows(root / "assets").string();
        fs::create_directories(root / "data");
        store_ = engine::SettingsStore::OpenInDir(root / "data");
        engine::PlayerPrefs::Use(store_.get());
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallStandardSystems(*engine_);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        engine_->Step();
        gm = game::GameManager::instance;
        gm->turretUnlockAtkLevel = gm->turretUnlockHpLevel = gm->turretUnlockResourceLevel =
            gm->turretUnlockAlliesLevel = 99;
        gm->uiManager->homeView->GoBattle();
        game::MainBoard& board = *gm->uiManager->gameView->mainBoard;
        board.ClickDefenseTab();
        board.ClickResourceTab();
        board.ClickAlliesTab();
        board.ClickAtkTab();
        engine_->StepFrames(30);  // the fades are over
        for (auto tab : game::kUpgradeCategories)
            for (const auto& row : board.Rows(tab)) rows.push_back(row.get());
        root_ = root;
    }
    ~Battle() {
        engine_.reset();
        engine::PlayerPrefs::Use(nullptr);
        store_.reset();
        engine::Application::Configure().streamingAssets.clear();
        fs::remove_all(root_);
    }

    // One frame's UI work; returns the draw commands.
    std::size_t Frame(engine::DrawList& list) {
        for (game::UpgradeItem* row : rows) row->Update();
        gm->uiManager->gameView->Update();
        engine::ui::PrepareUI();
        list.Clear();
        engine::ui::AppendUI(list);
        return list.commands().size();
    }

    game::GameManager* gm = nullptr;
    std::vector<game::UpgradeItem*> rows;

private:
    fs::path root_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

void Report(benchmark::State& state, const Battle& battle, std::size_t commands, std::uint64_t passesBefore) {
    state.counters["rows"] = static_cast<double>(battle.rows.size());
    state.counters["draw_commands"] = static_cast<double>(commands);
    state.counters["layout_passes_per_frame"] =
        static_cast<double>(engine::ui::LayoutRebuilder::passCount() - passesBefore) / static_cast<double>(state.iterations());
}

// Nothing changes: the checks find every row as it was, nothing is laid out.
void BM_BattleUiSteadyFrame(benchmark::State& state) {
    Battle battle;
    engine::DrawList list;
    std::size_t commands = battle.Frame(list);
    const std::uint64_t passes = engine::ui::LayoutRebuilder::passCount();
    for (auto _ : state) {
        commands = battle.Frame(list);
        benchmark::DoNotOptimize(list);
    }
    Report(state, battle, commands, passes);
}
BENCHMARK(BM_BattleUiSteadyFrame)->Unit(benchmark::kMillisecond);

// Every frame the battle coin crosses the price of the first rows and the counters change: the
// rows flip their buttons' colours and the labels are written.
void BM_BattleUiChangingFrame(benchmark::State& state) {
    Battle battle;
    engine::DrawList list;
    std::size_t commands = battle.Frame(list);
    const std::uint64_t passes = engine::ui::LayoutRebuilder::passCount();
    int frame = 0;
    for (auto _ : state) {
        battle.gm->goldInGame = (++frame % 2) ? 0 : 100000;
        battle.gm->uiManager->gameView->RefreshCurrencyText();
        battle.gm->uiManager->gameView->UpdateTurretHPSlider(static_cast<float>(frame % 100), 100.f);
        commands = battle.Frame(list);
        benchmark::DoNotOptimize(list);
    }
    Report(state, battle, commands, passes);
}
BENCHMARK(BM_BattleUiChangingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
