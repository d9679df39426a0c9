#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/io/File.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Template.h"
#include "game/combat/EnemyTemplates.h"
#include "game/records/JsonParse.h"

namespace game {
namespace {

using json = nlohmann::json;

// The tool on a world file of the test's own, read on the tool's first frame.
class JsonParseTest : public ::testing::Test {
protected:
    JsonParseTest() {
        for (const char* name : {"A", "B", "C"}) templates.emplace_back(name, [] { return nullptr; });
    }

    // Reads `text` as the world file, with the first `templateCount` templates in the tool's list.
    JsonParse& ReadText(const std::string& text, std::size_t templateCount = 3) {
        engine::File::WriteAllText(file, text);
        JsonParse* tool = engine::CreateGameObject("WorldTool")->AddComponent<JsonParse>();
        tool->fileName = file.string();
        for (std::size_t i = 0; i < templateCount; ++i) tool->enemyList.push_back(&templates[i]);
        e.Step();
        return *tool;
    }
    JsonParse& Read(const json& document, std::size_t templateCount = 3) { return ReadText(document.dump(2), templateCount); }

    // A world file whose waves are `waves` and whose settings are `settings` (none when null).
    static json File(json waves, json settings = nullptr) {
        json worlds = {{"World1", {{"listEnemyWave", std::move(waves)}}}};
        if (!settings.is_null()) worlds["World2"] = std::move(settings);
        return {{"WorldsConfig", std::move(worlds)}};
    }
    static json TurnOf(json units) {
        return {{"listUnit", std::move(units)}, {"minInterval", 0.5}, {"maxInterval", 1.5}, {"turnStartDelay", 2}};
    }

    std::string Names(const Turn& turn) const {
        std::string s;
        for (const engine::Template* t : turn.listUnit) s += t ? t->name() : "?";
        return s;
    }

    engine::Engine e;
    engine::testing::TempDir dir;
    std::filesystem::path file = dir / "GameConfig.json";
    std::vector<engine::Template> templates;
    engine::LogCapture log;
};

// Count i is the number of enemies of template i: all of the first, then all of the second, and so
// on. Counts are numbers or strings of digits; a 0 adds nothing, even past the end of the list.
TEST_F(JsonParseTest, EachCountAppendsItsTemplateThatManyTimes) {
    struct Case {
        json units;
        std::size_t templates;
        std::string spawns;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {{2, 0, 1}, 3, "AAC", {"2", "0", "1"}},
        {{"2", "0", "1"}, 3, "AAC", {"2", "0", "1"}},
        {json::array(), 3, "", {}},
        {{0, 3}, 3, "BBB", {"0", "3"}},
        {{1, 0, 0, "0"}, 2, "A", {"1", "0", "0", "0"}},
        {{2.0}, 3, "AA", {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units.dump());
        log.Clear();
        const JsonParse& tool = Read(File({{{"listEnemyTurn", {TurnOf(c.units)}}}}), c.templates);
        ASSERT_EQ(tool.mWorld.listEnemyWave.size(), 1u);
        ASSERT_EQ(tool.mWorld.listEnemyWave[0].listEnemyTurn.size(), 1u) << "an empty turn is still a turn";
        const Turn& turn = tool.mWorld.listEnemyWave[0].listEnemyTurn[0];
        EXPECT_EQ(Names(turn), c.spawns);
        EXPECT_EQ(turn.listUnitRow, c.row);
        // One line for the file, however many enemies it appends.
        const std::vector<std::string> expected = {"[info] [JsonParse] " + file.string() + ": 1 waves, 1 turns, " +
                                                   std::to_string(c.spawns.size()) + " enemies"};
        EXPECT_EQ(log.Lines(), expected);
    }
}

// The three settings come from "World2", the waves from "World1"; what each holds of the other's
// part is not read. Without "World2" the settings are 0, and a missing key reads as 0 or empty.
TEST_F(JsonParseTest, SettingsComeFromWorld2AndWavesFromWorld1) {
    json doc = File({{{"listEnemyTurn", {TurnOf({1}), TurnOf({0, 2})}}}, {{"listEnemyTurn", {TurnOf({0, 0, 1})}}}},
                    {{"worldStartDelay", 5}, {"startCoin", 120}, {"loopWave", 3},
                     {"listEnemyWave", {{{"listEnemyTurn", {TurnOf({9})}}}}}});
    doc["WorldsConfig"]["World1"].update({{"worldStartDelay", 9}, {"startCoin", 9}, {"loopWave", 9}});
    const JsonParse& tool = Read(doc);
    const EnemyInWorld& w = tool.mWorld;
    EXPECT_EQ(w.worldStartDelay, 5);
    EXPECT_EQ(w.startCoin, 120);
    EXPECT_EQ(w.loopWave, 3);
    EXPECT_EQ(w.worldID, 0) << "not in the file";
    ASSERT_EQ(w.listEnemyWave.size(), 2u);
    ASSERT_EQ(w.listEnemyWave[0].listEnemyTurn.size(), 2u);
    EXPECT_EQ(Names(w.listEnemyWave[0].listEnemyTurn[1]), "BB");
    EXPECT_EQ(Names(w.listEnemyWave[1].listEnemyTurn[0]), "C");
    const Turn& t = w.listEnemyWave[0].listEnemyTurn[0];
    EXPECT_EQ(t.minInterval, 0.5f);
    EXPECT_EQ(t.maxInterval, 1.5f);
    EXPECT_EQ(t.turnStartDelay, 2.f);

    const JsonParse& bare = Read(File({{{"listEnemyTurn", {{{"listUnit", {1}}}}}}, json::object()}));
    EXPECT_EQ(bare.mWorld.worldStartDelay, 0);
    EXPECT_EQ(bare.mWorld.startCoin, 0);
    EXPECT_EQ(bare.mWorld.loopWave, 0);
    ASSERT_EQ(bare.mWorld.listEnemyWave.size(), 2u);
    const Turn& plain = bare.mWorld.listEnemyWave[0].listEnemyTurn[0];
    EXPECT_EQ(plain.minInterval, 0.f);
    EXPECT_EQ(plain.maxInterval, 0.f);
    EXPECT_EQ(plain.turnStartDelay, 0.f);
    EXPECT_TRUE(bare.mWorld.listEnemyWave[1].listEnemyTurn.empty());
}

// A count that is not a whole number or too large, or a positive count for a position past the
// tool's list, stops the reading with an error naming the file and the place; the waves before stay.
TEST_F(JsonParseTest, ABadCountStopsTheReadingAndKeepsTheWavesBefore) {
    const std::string place =
        "field 'WorldsConfig': field 'World1': field 'listEnemyWave': row 1: field 'listEnemyTurn': row 1: "
        "field 'listUnit': row 1";
    struct Case {
        json count;
        std::string what;
    };
    const Case cases[] = {
        {"x", "expected a whole number of enemies, found string \"x\""},
        {2.5, "expected a whole number of enemies, found number 2.5"},
        {-1, "expected a whole number of enemies"},
        {"", "expected a whole number of enemies"},
        {" 1", "expected a whole number of enemies"},
        {"99999999999", "expected a whole number of enemies"},
        {nullptr, "expected a whole number of enemies, found null"},
        {1, "1 enemies of the template at position 1, but enemyList holds 1 templates"},
        {"2147483647", "must be at most 1000, found 2147483647"},
        {1001, "must be at most 1000, found 1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count.dump());
        log.Clear();
        const json waves = {{{"listEnemyTurn", {TurnOf({1})}}},
                            {{"listEnemyTurn", {TurnOf({1}), TurnOf({1, c.count})}}},
                            {{"listEnemyTurn", {TurnOf({1})}}}};
        const JsonParse& tool = Read(File(waves, {{"startCoin", 40}}), c.count == 1 ? 1 : 3);
        EXPECT_EQ(tool.mWorld.listEnemyWave.size(), 1u) << "the waves read before the fault";
        EXPECT_EQ(tool.mWorld.startCoin, 40);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, file.string() + ": " + place + ": " + c.what))
            << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

// No file makes the tool append without bound: a wave stops at the bound of the level data, and
// the log holds one line for the file, not one for each of its thousands of enemies.
TEST_F(JsonParseTest, AWavePastTheBoundOfTheLevelDataStopsTheReading) {
    json turns = json::array();
    for (int i = 0; i < 11; ++i) turns.push_back(TurnOf({1000}));
    const JsonParse& tool = Read(File({{{"listEnemyTurn", {TurnOf({1})}}}, {{"listEnemyTurn", turns}}}), 1);
    EXPECT_EQ(tool.mWorld.listEnemyWave.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "the wave would hold more than 10000 enemies"));
    EXPECT_EQ(log.Lines().size(), 2u) << "the error and the file's line";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ": 1 waves, 1 turns, 10001 enemies"));
}

// The world's settings and a turn's times are held to the ranges of the battle's level data.
TEST_F(JsonParseTest, SettingsAndTimesOutsideTheLevelDataRangesStopTheReading) {
    struct Case {
        json settings;
        json turn;
        std::string what;
    };
    const json turn = TurnOf({1});
    auto with = [&turn](const char* field, json value) {
        json t = turn;
        t[field] = std::move(value);
        return t;
    };
    const std::string turnAt = "field 'WorldsConfig': field 'World1': field 'listEnemyWave': row 0: "
                               "field 'listEnemyTurn': row 0: ";
    const Case cases[] = {
        {{{"startCoin", -5}}, turn, "field 'WorldsConfig': field 'World2': field 'startCoin': must not be negative"},
        {{{"worldStartDelay", 4000}}, turn, "field 'World2': field 'worldStartDelay': must be at most 3600, found 4000"},
        {{{"loopWave", -1}}, turn, "field 'World2': field 'loopWave': must not be negative"},
        {json::object(), with("turnStartDelay", -1), turnAt + "field 'turnStartDelay': must not be negative"},
        {json::object(), with("minInterval", 5000), turnAt + "field 'minInterval': must be at most 3600"},
        {json::object(), with("maxInterval", 0.25), turnAt + "field 'maxInterval': must not be below minInterval"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        Read(File({{{"listEnemyTurn", {c.turn}}}}, c.settings));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, c.what)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

// A file that cannot be read, or is not JSON, stops the tool alone: the error names the file and
// the frames go on.
TEST_F(JsonParseTest, AnUnreadableFileStopsOnlyTheTool) {
    JsonParse* tool = engine::CreateGameObject("WorldTool")->AddComponent<JsonParse>();
    tool->fileName = (dir / "missing.json").string();
    e.Step();
    EXPECT_TRUE(tool->mWorld.listEnemyWave.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "missing.json"));

    const JsonParse& broken = ReadText("{ \"WorldsConfig\": { \"World1\": ");
    EXPECT_TRUE(broken.mWorld.listEnemyWave.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, file.string() + ":1:"));
    e.StepFrames(3);
}

// The example shipped in assets/worlds/ reads without a fault with the scene's enemy templates.
TEST_F(JsonParseTest, TheExampleWorldFileReads) {
    const char* env = std::getenv("TD_ASSETS_DIR");
    const std::filesystem::path example =
        std::filesystem::path(env && *env ? env : TD_SOURCE_DIR "/assets") / "worlds" / "GameConfig.json";
    JsonParse* tool = engine::CreateGameObject("WorldTool")->AddComponent<JsonParse>();
    tool->fileName = example.string();
    for (const engine::Template& t : EnemyTemplates()) tool->enemyList.push_back(&t);
    e.Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_EQ(tool->mWorld.listEnemyWave.size(), 5u);
    EXPECT_EQ(tool->mWorld.startCoin, 20);
    ASSERT_FALSE(tool->mWorld.listEnemyWave.empty());
    const Turn& last = tool->mWorld.listEnemyWave.back().listEnemyTurn.back();
    ASSERT_EQ(last.listUnit.size(), 1u);
    EXPECT_EQ(last.listUnit[0], &EnemyTemplates()[EnemyKind::Boss]);
}

}  // namespace
}  // namespace game
