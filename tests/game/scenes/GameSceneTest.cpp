/*
 * Starts the game scene under the shared fixture and checks what can be seen from outside: the
 * fields of the state dump, the exit code and log of a failed start-up, and the number of allies
 * built. Two of the tests first redirect the game to an altered copy of its assets. That has to
 * happen before the scene loads, since the changed values are meant to be read during start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "engine/automation/DumpRegistry.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "game/combat/FireballManager.h"
#include "game/core/GameFixture.h"
#include "game/records/ConfigManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class GameSceneTest : public testing::GameFixture {
protected:
    // The game reads a copy of the shipped assets in which the first match of `pattern` in the
    // config file `file` is replaced.
    void UseAssetsWith(const char* file, const char* pattern, const char* replacement) {
        // Each call starts from a new directory, so a second call does not inherit the change made
        // by the first.
        assets_ = std::make_unique<engine::testing::TempDir>();
        fs::copy(AssetsDir(), assets_->Path(), fs::copy_options::recursive);
        const fs::path path = assets_->Path() / "config" / file;
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        const std::string original = text.str();
        const std::string changed = std::regex_replace(original, std::regex(pattern), replacement,
                                                       std::regex_constants::format_first_only);
        // Catches a pattern that no longer matches the config file, which would otherwise let the
        // test run on unaltered data. As this is a helper, the assertion leaves only the helper
        // and not the calling test.
        ASSERT_NE(changed, original);
        std::ofstream(path, std::ios::trunc) << changed;
        engine::Application::Configure().streamingAssets = assets_->Path().string();
    }

    // Kept as a member so that the directory object outlives the helper and is still there while
    // the game runs.
    std::unique_ptr<engine::testing::TempDir> assets_;
};

TEST_F(GameSceneTest, TheDumpLineCarriesTheGameFieldsWhileAGameManagerExists) {
    RegisterScenes();
    // The scenes are registered but none is loaded yet, so the game fields must be absent.
    EXPECT_FALSE(engine::DumpRegistry::Instance().Collect().contains("currentGold"));

    Launch();
    // Set by hand to differ from the 200 expected for currentGold, so that mixing up the two gold
    // fields would show.
    gm->goldInGame = 17;
    gm->currentState = GAME_STATE::WIN;
    const auto line = engine::DumpRegistry::Instance().Collect();
    EXPECT_EQ(line["scene"], "Game");
    EXPECT_EQ(line["gameState"], 4);
    EXPECT_EQ(line["currentGold"], 200);
    EXPECT_EQ(line["goldInGame"], 17);
    EXPECT_EQ(line["remainRetrive"], 5);
    for (const char* name : {"currentGoldBar", "currentGem", "gemsInGame", "currentCrystal", "currentWorld",
                             "bestWave", "currentKilledEnemy", "currentKilledBoss", "timeScale"})
        EXPECT_TRUE(line.contains(name)) << name;
}

TEST_F(GameSceneTest, BrokenAuthoredDataStopsStartUpWithOneErrorAndTouchesNoSave) {
    struct Case {
        const char* file;
        const char* pattern;      // the first match is replaced
        const char* replacement;
        const char* field;        // named by the error
    };
    const Case cases[] = {
        {ConfigManager::kTurretConfigFile, R"("startValue"\s*:\s*[-0-9.]+)", R"("startValue": "ten")", "startValue"},
        {"level_data.json", R"("startCoin"\s*:\s*[-0-9.]+)", R"("startCoin": -1)", "startCoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Close();
        UseAssetsWith(c.file, c.pattern, c.replacement);

        // Builds a save with known values and snapshots it, then starts the engine step by step in
        // place of Launch(). The log capture must exist before the scene loads, or the start-up
        // error would be missed.
        store_ = engine::SettingsStore::OpenInDir(dir_.Path());
        store_->SetInt("Gold", 1234);
        store_->SetInt("RemainRetrive", 2);
        store_->SetFloat("ClaimTimer", 60.f);
        const auto saved = store_->Entries();
        engine::PlayerPrefs::Use(store_.get());
        engine_ = std::make_unique<engine::Engine>();
        InstallSystems(*engine_);
        RegisterScenes();
        engine::LogCapture log;
        engine::SceneManager::LoadSceneNow(kGameSceneName);
        Frames(2);

        EXPECT_TRUE(E().quitRequested());
        EXPECT_EQ(E().exitCode(), 1) << "a start-up that cannot go on fails the run";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.file));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.field));
        // Closing before the comparison means that anything written to the save during shutdown
        // would show up as well.
        Close();
        EXPECT_EQ(OnDisk()->Entries(), saved);
    }
}

TEST_F(GameSceneTest, TheAlliesBuiltAreBoundedWhateverTheirRowAsksFor) {
    // The group keeps the row up to its maxValue and only the number is replaced. The space after
    // $1 is needed: "$11e9" would be read as a reference to group 11.
    UseAssetsWith(ConfigManager::kTurretConfigFile, R"(("nameID": "SATELLITE_COUNT".*"maxValue": )[0-9.]+)",
                  "$1 1e9");
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(gm->fireBallManager->fireBallList.size(), 16u) << "as many as the orbit holds";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "asks for more allies than the orbit holds"));
}

}  // namespace
}  // namespace game
