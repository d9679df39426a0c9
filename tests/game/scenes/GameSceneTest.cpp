#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/automation/DumpRegistry.h"
#include "engine/log/LogCapture.h"
#include "game/core/GameFixture.h"
#include "game/progression/ConfigManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class GameSceneTest : public testing::GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        engine::Application::Configure().streamingAssets.clear();
    }
};

TEST_F(GameSceneTest, TheDumpLineCarriesTheGameFieldsWhileAGameManagerExists) {
    RegisterScenes();
    EXPECT_FALSE(engine::DumpRegistry::Instance().Collect().contains("currentGold"));

    Launch();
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
        engine::Application::Configure().streamingAssets.clear();
        // A copy of the shipped assets with one wrong field.
        engine::testing::TempDir assets;
        fs::copy(AssetsDir(), assets.Path(), fs::copy_options::recursive);
        const fs::path file = assets / "config" / c.file;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        const std::string original = text.str();
        const std::string json = std::regex_replace(original, std::regex(c.pattern), c.replacement,
                                                    std::regex_constants::format_first_only);
        ASSERT_NE(json, original);
        std::ofstream(file, std::ios::trunc) << json;
        engine::Application::Configure().streamingAssets = assets.Path().string();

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
        Close();
        EXPECT_EQ(OnDisk()->Entries(), saved);
    }
}

}  // namespace
}  // namespace game
