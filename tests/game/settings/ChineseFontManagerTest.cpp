/*
 * Checks how the game finds a font with Chinese glyphs and hands it to its text widgets. The
 * search goes from a prepared font asset to font files and then to installed families, and each
 * FontSearch test sets up a few candidates and looks at which one wins and what the backend was
 * asked. A fake backend and a temporary resource folder keep the fonts of the machine out of the
 * result. FontStartUp runs the same manager inside the real battle scene, where the timing of its
 * two passes matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/core/FloatingText.h"
#include "game/core/GameFixture.h"
#include "game/settings/ChineseFontManager.h"
#include "game/settings/FakeFontBackend.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

constexpr const char* kNoFontWarning = "[ChineseFontManager] 未能加载到支持中文的字体，将使用默认字体";

// Resources in a folder of the test's own, fonts from the fake backend.
class FontSearch : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder exists; the destructor resets the
    // root before the folder goes away.
    FontSearch() { engine::FontResources::SetRoot(resources.Path()); }
    ~FontSearch() override { engine::FontResources::SetRoot({}); }

    // A file below the resources; `opens` says whether the backend takes it for a font.
    fs::path AddFile(const std::string& path, const std::string& content = "font", bool opens = true) {
        const fs::path file = resources / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content;
        // The backend compares full paths, so the manager must pass the same path string for the
        // file to open.
        if (opens) fonts.openingFiles.insert(file.string());
        return file;
    }
    // File queries are recorded by file name without the folder, as "file NotoSansTC-Bold.ttf",
    // and families as "family SimHei".
    bool Asked(const std::string& query) const {
        return std::find(fonts.asked.begin(), fonts.asked.end(), query) != fonts.asked.end();
    }
    bool AskedAnyFamily() const {
        return std::any_of(fonts.asked.begin(), fonts.asked.end(), [](const std::string& q) { return q.starts_with("family "); });
    }

    // Declared first and so destroyed last, after the log, the fake backend and the folder.
    engine::Engine e;
    engine::testing::TempDir resources;
    testing::FakeFontBackend fonts;
    engine::LogCapture log;
};

TEST_F(FontSearch, APreparedFontAssetEndsTheSearchBeforeAnyFileOrSystemFont) {
    const fs::path ttf = AddFile("Fonts/AaZHMRK.ttf");
    // The asset is no font itself, so the backend must not open it; its "font" field names the
    // file beside it, and the manager's key becomes that file's full path.
    AddFile("Fonts/AaZHMRK SDF.fontasset", R"({"font": "AaZHMRK.ttf"})", false);
    // This file and the family below are lures: both would do, but neither may be asked about.
    AddFile("Fonts/NotoSansTC-Bold.ttf");
    fonts.families = {{"Noto Sans CJK SC", true}};

    ChineseFontManager* manager = ChineseFontManager::Instance();
    ASSERT_TRUE(manager->isInitialized) << "the search finishes inside Instance()";
    ASSERT_TRUE(manager->chineseFontAsset);
    EXPECT_EQ(manager->chineseFontAsset->name, "AaZHMRK SDF");
    EXPECT_EQ(manager->chineseFontAsset->key, ttf.string());
    EXPECT_FALSE(Asked("file NotoSansTC-Bold.ttf"));
    EXPECT_FALSE(AskedAnyFamily());
}

TEST_F(FontSearch, FontFilesComeInTheirOrderAndOnlyAFileThatOpensCounts) {
    // It exists but does not open, so a search that only looked for the file would stop here with
    // an unusable font.
    AddFile("ZanHuaMeiRenKai.ttf", "not a font", false);
    const fs::path second = AddFile("ZanHuaMeiRenKai-Regular.otf");
    AddFile("Fonts/chinese/NotoSansTC-Bold.ttf");
    fonts.families = {{"Noto Sans CJK SC", true}};

    ChineseFontManager* manager = ChineseFontManager::Instance();
    ASSERT_TRUE(manager->chineseFontAsset);
    EXPECT_EQ(manager->chineseFontAsset->name, "ChineseDynamicFont_ZanHuaMeiRenKai-Regular");
    EXPECT_EQ(manager->chineseFontAsset->key, second.string());
    EXPECT_TRUE(Asked("file ZanHuaMeiRenKai.ttf")) << "the first name was tried and did not open";
    EXPECT_FALSE(AskedAnyFamily());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "ZanHuaMeiRenKai-Regular"));
}

TEST_F(FontSearch, ASystemFontIsTakenOnlyWhenItHasTheCharacterNi) {
    struct Case {
        const char* why;
        std::map<std::string, bool, std::less<>> families;
        const char* expected;
    };
    // The fake gives SimHei ASCII glyphs only, so a check with a Latin letter would accept it
    // while a Chinese character rejects it. In the second case the map sorts "Noto Sans SC" before
    // "微软雅黑", so taking the first installed family would give the wrong answer.
    const Case cases[] = {
        {"installed fonts without Chinese glyphs are passed over",
         {{"SimHei", false}, {"Noto Sans CJK SC", true}, {"Arial Unicode MS", true}},
         "ChineseSysFont_Noto Sans CJK SC"},
        {"the list's order decides, not the order of installation",
         {{"Noto Sans SC", true}, {"微软雅黑", true}},
         "ChineseSysFont_微软雅黑"},
        {"the last name of the list is still tried", {{"Arial Unicode MS", true}}, "ChineseSysFont_Arial Unicode MS"},
    };
    for (const Case& c : cases) {
        fonts.families = c.families;
        // Each case gets a manager of its own instead of the shared Instance(), which would keep
        // the result of the first search.
        auto* manager = engine::CreateGameObject("Fonts")->AddComponent<ChineseFontManager>();
        manager->Init();
        ASSERT_TRUE(manager->chineseFontAsset) << c.why;
        EXPECT_EQ(manager->chineseFontAsset->name, c.expected) << c.why;
        // Destroyed at once, so that the next case does not start with this manager still in the
        // scene.
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(FontSearch, WithNoFontAnywhereTheWidgetsKeepTheirFontAfterOneWarning) {
    fonts.families = {{"SimHei", false}};
    auto* label = engine::ui::UIFactory::CreateText("Label", nullptr, "你好");

    ChineseFontManager* manager = ChineseFontManager::Instance();
    // Ready means that the search is over, not that it found something; callers still have to test
    // the font.
    EXPECT_TRUE(manager->IsReady());
    EXPECT_FALSE(manager->GetChineseFont());
    manager->ApplyChineseFontToAll();
    EXPECT_EQ(label->font, "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kNoFontWarning));
    // The extra ApplyChineseFontToAll() above must not warn a second time.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(FontSearch, EveryTextWidgetGetsTheFontInactiveOnesAndWorldLabelsIncluded) {
    fonts.families = {{"Noto Sans CJK SC", true}};
    auto* shown = engine::ui::UIFactory::CreateText("Shown", nullptr, "开始");
    auto* hidden = engine::ui::UIFactory::CreateText("Hidden", nullptr, "隐私");
    hidden->gameObject()->SetActive(false);
    // This label is active itself and hidden only through its parent, a different case from the
    // one switched off directly.
    engine::GameObject* parentOff = engine::CreateGameObject("Popup");
    auto* nested = engine::ui::UIFactory::CreateText("Nested", parentOff->transform(), "同意");
    parentOff->SetActive(false);
    auto* label = engine::CreateGameObject("Floating")->AddComponent<WorldText>();
    auto* already = engine::ui::UIFactory::CreateText("Already", nullptr, "暴击");
    already->font = "Noto Sans CJK SC";

    ChineseFontManager::Instance();
    // The two widget types have no common use here, so the loop goes over their font fields. These
    // four are the ones counted below; the fifth already had the font.
    for (const std::string* font : {&shown->font, &hidden->font, &nested->font, &label->font})
        EXPECT_EQ(*font, "Noto Sans CJK SC");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[ChineseFontManager] 已替换 4 个"))
        << "a widget that already had the font is not counted";
}

TEST_F(FontSearch, AMalformedFontAssetIsReportedWithItsFileAndFieldAndTheSearchGoesOn) {
    // A number where the font's file name belongs.
    AddFile("Fonts/AaZHMRK SDF.fontasset", R"({"font": 12})", false);
    fonts.families = {{"Noto Sans CJK SC", true}};

    ChineseFontManager* manager = ChineseFontManager::Instance();
    ASSERT_TRUE(manager->chineseFontAsset);
    EXPECT_EQ(manager->chineseFontAsset->name, "ChineseSysFont_Noto Sans CJK SC");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AaZHMRK SDF.fontasset: field 'font'"));
}

TEST_F(FontSearch, OneManagerLivesAcrossSceneLoadsAndSearchesOnce) {
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    fonts.families = {{"Noto Sans CJK SC", true}};
    ChineseFontManager* first = ChineseFontManager::Instance();
    // Any further search would add queries to this list, so an unchanged size proves that neither
    // the scene load nor another Init() searched again.
    const size_t queries = fonts.asked.size();
    engine::SceneManager::LoadSceneNow("Other");
    EXPECT_EQ(ChineseFontManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name, "ChineseFontManager");
    first->Init();
    EXPECT_EQ(fonts.asked.size(), queries);
}

// The battle scene's font start-up: one frame, the search, 0.1 s, a second pass.
class FontStartUp : public testing::GameFixture {
protected:
    testing::FakeFontBackend fonts;
};

TEST_F(FontStartUp, TheBattleScenesFirstFrameChoosesSimplifiedChinese) {
    engine::LocalizationManager::TryLoad(AssetsDir() / "text" / "Localization.csv");
    // Another language is set first, so that the switch to Chinese is really the scene's doing.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("English"));
    Launch();
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "ChineseSimplified");
    EXPECT_EQ(engine::LocalizationManager::GetText("HOME_BATTLE"), "战斗");
}

TEST_F(FontStartUp, TheSecondPassCatchesLabelsMadeAfterTheFirstAndNoLater) {
    fonts.families = {{"Noto Sans CJK SC", true}};
    Launch();
    EXPECT_EQ(ChineseFontManager::instance, nullptr) << "the search waits one frame";
    Frames(1);
    ASSERT_NE(ChineseFontManager::instance, nullptr);
    // Made after the first pass has run, so only the second can give it the font.
    auto* early = engine::ui::UIFactory::CreateText("Early", nullptr, "波次");
    Frames(6);  // 0.1 s of scaled time at 60 frames a second
    // Made once the 0.1 s are over; half a second of further frames shows that no third pass picks
    // it up.
    auto* late = engine::ui::UIFactory::CreateText("Late", nullptr, "世界");
    Frames(30);
    EXPECT_EQ(early->font, "Noto Sans CJK SC");
    EXPECT_EQ(late->font, "");
}

}  // namespace
}  // namespace game
