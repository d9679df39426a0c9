/*
 * Checks the shipped localization table against what the game asks of it. One side is the CSV,
 * read into a map from key to language to text. The other is the set of needed keys, gathered by
 * scanning the C++ sources under src/game and by loading the turret configs for the keys formed
 * from data. One table test wants a real text for each needed key in both languages; the other
 * compares the placeholders in the texts with the argument counts found in the code. Both depend
 * on the scanner, which has a test of its own on a small sample.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/text/Csv.h"
#include "engine/io/File.h"
#include "game/records/ConfigManager.h"
#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"
#include "game/scenes/GameScene.h"
#include "game/text/TextLookups.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::Placeholders;
using testing::TextLookups;

constexpr const char* kLanguages[] = {"English", "ChineseSimplified"};

// The shipped table: key -> language -> text.
using Table = std::map<std::string, std::map<std::string, std::string>>;

Table LoadTable() {
    const fs::path file = AssetsDir() / "text" / "Localization.csv";
    auto text = engine::File::ReadAllText(file);
    // A failed read is recorded as a test failure and then parsed as empty text, so the missing
    // result is not dereferenced.
    EXPECT_TRUE(text) << text.Error();
    const auto rows = engine::ParseCsv(text ? *text : std::string(), file.string());
    Table table;
    if (rows.empty()) return table;
    const auto& header = rows[0].cells;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].IsBlank()) continue;
        // Column 0 holds the key, so the languages start at 1. A row shorter than the header is
        // filled up with empty strings: with three header cells, the row "K,Hello" gets "" in its
        // third column, which the key test treats as no text.
        for (std::size_t c = 1; c < header.size(); ++c)
            table[rows[r].cells[0]][header[c]] = c < rows[r].cells.size() ? rows[r].cells[c] : std::string();
    }
    return table;
}

// The keys the authored data forms at run time: every upgrade row's nameID, and the name and
// description of every unlock set after the first of its list (the first is open from the start).
std::map<std::string, std::string> DataKeys() {
    // The engine lives only as long as this function. The keys are copied into the map as strings,
    // so the result does not depend on the config objects.
    engine::Engine e;
    auto* config = engine::CreateGameObject("ConfigManager")->AddComponent<ConfigManager>();
    config->Load(AssetsDir() / "config");
    std::map<std::string, std::string> keys;
    const auto& rows = *config->turretConfig;
    for (const auto* list : {&rows.ATK, &rows.HP, &rows.COIN, &rows.SATELLITE})
        for (const auto& row : *list) keys.emplace(row.nameID, "the name of an upgrade row in turret_config.json");
    const auto& locks = *config->turretLockConfig;
    for (const auto* list : {&locks.ATK, &locks.DEFENSE, &locks.RESOURCE, &locks.ALLIES})
        for (std::size_t i = 1; i < list->size(); ++i) {
            // A set's keys are formed from its first upgrade: a set that starts with X needs
            // X_SET_NAME and X_SET_DES. An empty set makes at(0) throw.
            const std::string& first = (*list)[i].attSet.at(0);
            keys.emplace(first + "_SET_NAME", "the name of an unlock set in turret_lock_config.json");
            keys.emplace(first + "_SET_DES", "the description of an unlock set in turret_lock_config.json");
        }
    return keys;
}

TextLookups CodeLookups() {
    TextLookups lookups;
    lookups.AddTree(fs::path(TD_SOURCE_DIR) / "src" / "game");
    return lookups;
}

TEST(TextLookupScan, FindsLookupsThroughWrappersConstantsAndFormatPatterns) {
    TextLookups lookups;
    // The sample calls Dialog above its definition, so wrappers can only be resolved once the
    // whole source is read. f(a, b) has a comma of its own but counts as one argument. {"A", "B"}
    // has two entries where TabSpec has three members, so B is not taken for a key, and row.nameID
    // is no literal and adds nothing.
    lookups.Add(R"cpp(
        // GetText("IN_A_COMMENT") is not code.
        constexpr const char* kTitle = "TUT_TITLE";
        std::string T(const char* key) { return engine::LocalizationManager::GetText(key); }
        Text* Label(Transform* parent, const std::string& key, float size) { return Make(parent, T(key), size); }
        void Build() {
            auto a = engine::LocalizationManager::GetText("PLAIN");
            Label(root, "THROUGH_TWO_WRAPPERS", 24);
            title->text = GetText(kTitle);
            world->text = engine::FormatPattern(T("HOME_WORLD"), gm->currentWorld + 1);
            best->text = FormatPattern(GetText("TWO_ARGS"), f(a, b), c);
            auto s = std::string("GetText(\"IN_A_STRING\")");
            GetText(row.nameID);
            SetLangLabel(tab.label, "TAB_FACTORY");
            Dialog(root, "TITLE_KEY", "ui_panel", "BUTTON_KEY");
        }
        template <class... Args>
        void SetLabelFormat(const Ref<Text>& label, std::string_view key, const Args&... args) {
            SetLabel(label, engine::FormatPattern(engine::LocalizationManager::GetText(key), args...));
        }
        void Home() { SetLabelFormat(worldTxt, "WORLD_OF", world + 1, count); }
        void Dialog(Transform* root, const char* titleKey, const char* sprite, const char* buttonKey) {
            Label(root, titleKey, 30);
            SetLangLabel(Button(root, sprite), buttonKey);
        }
        struct TabSpec {
            std::string name;
            std::string icon;
            std::string labelKey;
        };
        const TabSpec kTabs[] = {{.labelKey = "TAB_HOME", .icon = "icon_home"}};
        const std::vector<TabSpec> kBoard = {{"AttackTab", "icon_sword", "BOARD_TAB_ATTACK"}, {"A", "B"}};
    )cpp", "sample.cpp");
    EXPECT_EQ(lookups.keys, (std::set<std::string>{"PLAIN", "THROUGH_TWO_WRAPPERS", "TUT_TITLE", "HOME_WORLD", "TWO_ARGS",
                                                   "TAB_FACTORY", "TAB_HOME", "TITLE_KEY", "BUTTON_KEY",
                                                   "BOARD_TAB_ATTACK", "WORLD_OF"}));
    EXPECT_EQ(lookups.formatted["WORLD_OF"], std::set<std::size_t>{2}) << "through a formatting function";
    EXPECT_EQ(lookups.formatted["HOME_WORLD"], std::set<std::size_t>{1});
    EXPECT_EQ(lookups.formatted["TWO_ARGS"], std::set<std::size_t>{2});
    EXPECT_EQ(lookups.formatted.count("PLAIN"), 0u);
    // {0} and {0:>3} are the same index and count once; the doubled braces give none.
    EXPECT_EQ(Placeholders("{1} / {0}, {{literal}} {0:>3}"), (std::set<std::size_t>{0, 1}));
}

TEST(TextTable, HasEveryKeyTheCodeAndTheAuthoredDataLookUpInEveryLanguage) {
    const Table table = LoadTable();
    const TextLookups code = CodeLookups();
    // Without this floor, a scan that found nothing would leave only the data keys to check, and
    // the test could still pass.
    ASSERT_GT(code.keys.size(), 10u) << "the scan of src/game finds the game's lookups";

    std::map<std::string, std::string> needed = DataKeys();
    // emplace keeps an entry that is already there, so a key needed by both data and code is
    // reported with the data as its source.
    for (const std::string& key : code.keys) needed.emplace(key, code.where.at(key));
    for (const auto& [key, source] : needed) {
        const auto row = table.find(key);
        if (row == table.end()) {
            ADD_FAILURE() << key << " is not in the text table (needed by " << source << ")";
            continue;
        }
        for (const char* language : kLanguages) {
            const auto text = row->second.find(language);
            const bool present = text != row->second.end() && !text->second.empty();
            EXPECT_TRUE(present) << key << " has no " << language << " text (needed by " << source << ")";
            if (present) {
                EXPECT_NE(text->second, key) << key << " shows its key as its " << language << " text";
            }
        }
    }
}

TEST(TextTable, FormatPatternsTakeExactlyTheArgumentsTheCodePasses) {
    const Table table = LoadTable();
    const TextLookups code = CodeLookups();
    for (const auto& [key, texts] : table) {
        const auto uses = code.formatted.find(key);
        for (const char* language : kLanguages) {
            const auto text = texts.find(language);
            if (text == texts.end()) continue;
            const std::set<std::size_t> used = Placeholders(text->second);
            if (uses == code.formatted.end()) {
                // A key that is looked up but not formatted is shown as it stands, so a "{0}" in
                // it would reach the player. Keys the scan does not know, such as those formed
                // from config data, are passed over.
                if (code.keys.count(key)) {
                    EXPECT_TRUE(used.empty()) << key << " (" << language << ") has placeholders, but "
                                              << code.where.at(key) << " shows it as it is: " << text->second;
                }
                continue;
            }
            for (std::size_t count : uses->second) {
                // The indexes must run from 0 without a gap. For a count of 2 the set is {0, 1},
                // so a text with only "{0}" fails, and so does "{0} {2}"; order and repeats in the
                // text are free.
                std::set<std::size_t> expected;
                for (std::size_t i = 0; i < count; ++i) expected.insert(i);
                EXPECT_EQ(used, expected) << key << " (" << language << ") is formatted with " << count
                                          << " argument(s) at " << code.where.at(key) << ": " << text->second;
            }
        }
    }
}

}  // namespace
}  // namespace game
