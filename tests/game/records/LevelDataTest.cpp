/*
 * Checks enemy wave data from two sides. One test loads the shipped world file and walks its
 * worlds in order, carrying the enemy total and mean pause of each into the next, so difficulty is
 * compared across worlds as well as within one. The other builds a small valid document in memory,
 * confirms that it loads, then damages a fresh copy for each case and looks for the expected text
 * in the JsonError thrown. In both, a unit is a pointer into the shared enemy templates, so kinds
 * are compared by address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonError.h"
#include "game/combat/EnemyTemplates.h"
#include "game/records/ConfigCopies.h"
#include "game/records/LevelData.h"

namespace game {
namespace {

using json = nlohmann::json;

std::filesystem::path AuthoredLevelData() {
    return AuthoredConfigDir() / LevelData::kFileName;
}

// Matches by address, so `kind` must be the very object held by EnemyTemplates(); an equal copy of
// it would count as zero. Each comparison adds 1 or 0 to the total.
int Count(const Wave& wave, const engine::Template& kind) {
    int n = 0;
    for (const Turn& turn : wave.listEnemyTurn)
        for (const engine::Template* t : turn.listUnit) n += t == &kind;
    return n;
}

// The shipped worlds: at least five of 10 to 30 waves; the first waves are gentle and the waves
// grow; a boss closes the last wave and, from world 2 on, every fifth wave, in the wave's last
// turn (world 1 keeps its boss for its end); each world brings more enemies, at a quicker pace,
// than the one before.
TEST(AuthoredLevelData, WorldsGrowHarderWithBossesAtTheMilestones) {
    const std::vector<EnemyInWorld> worlds = LevelData::LoadFile(AuthoredLevelData(), EnemyTemplates());
    // Stops here on failure, because the loop below would pass without checking anything if the
    // list were empty.
    ASSERT_GE(worlds.size(), 5u);
    const engine::Template& boss = EnemyTemplates()[EnemyKind::Boss];
    const engine::Template& shooter = EnemyTemplates()[EnemyKind::Shooter];
    std::size_t enemiesBefore = 0;
    // Start values that the first world beats easily, so it needs no special case in the
    // comparisons at the end of the loop.
    double pauseBefore = 1e9;
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        SCOPED_TRACE("world " + std::to_string(w + 1));
        const EnemyInWorld& world = worlds[w];
        // Ids follow the file order starting from 1, so worlds[2] must carry id 3.
        EXPECT_EQ(world.worldID, static_cast<int>(w) + 1);
        const std::size_t waves = world.listEnemyWave.size();
        EXPECT_GE(waves, 10u);
        EXPECT_LE(waves, 30u);
        std::size_t enemies = 0, spawns = 0;
        // Starts anew for each world: a world's first wave is not measured against the last wave
        // of the world before.
        std::vector<std::size_t> regular;
        double pauses = 0;
        for (std::size_t i = 0; i < waves; ++i) {
            const Wave& wave = world.listEnemyWave[i];
            // In the first world only the final wave qualifies. In a later world of 12 waves,
            // waves 5, 10 and 12 do; a final wave that is also a multiple of five counts once.
            const bool milestone = (w > 0 && (i + 1) % 5 == 0) || i + 1 == waves;
            // Tests both directions: a milestone without a boss fails, and so does a boss in any
            // other wave.
            EXPECT_EQ(Count(wave, boss) > 0, milestone) << "wave " << i + 1;
            if (milestone) {
                // back() relies on the wave having at least one turn, which the loader demands;
                // the "no turns" case of the next test covers that rule.
                const Turn& last = wave.listEnemyTurn.back();
                EXPECT_TRUE(std::find(last.listUnit.begin(), last.listUnit.end(), &boss) != last.listUnit.end())
                    << "wave " << i + 1 << ": the boss comes in the last turn";
            }
            // Bosses and their escorts aside, every wave brings at least as many as the one before.
            regular.push_back(wave.EnemyCount() - (milestone ? wave.listEnemyTurn.back().listUnit.size() : 0));
            // regular[i] leaves out the whole last turn of a milestone wave. With turns of 8, 6
            // and 3 units, the last holding the boss, it is 14, and that is also what the
            // following wave is compared with.
            if (i > 0) {
                EXPECT_GE(regular[i], regular[i - 1]) << "wave " << i + 1;
            }
            enemies += wave.EnemyCount();
            for (const Turn& t : wave.listEnemyTurn) {
                // Weights the middle of the turn's interval by its units, so the result is a mean
                // per enemy and not per turn. Four units at 0.5 to 1.5 add 4 seconds; one more
                // unit at 3 makes 7 seconds over 5 spawns, a mean of 1.4.
                pauses += (t.minInterval + t.maxInterval) / 2.0 * static_cast<double>(t.listUnit.size());
                spawns += t.listUnit.size();
            }
        }
        if (w == 0) {
            EXPECT_EQ(Count(world.listEnemyWave[0], boss) + Count(world.listEnemyWave[0], shooter), 0)
                << "the first wave of the game is walkers";
        }
        const double meanPause = pauses / static_cast<double>(spawns);
        // Both comparisons are strict, so a world that merely equals the one before it fails.
        EXPECT_GT(enemies, enemiesBefore);
        EXPECT_LT(meanPause, pauseBefore);
        enemiesBefore = enemies;
        pauseBefore = meanPause;
    }
}

// A world file with one fault each: the error names the file, the place and the field.
TEST(LevelDataChecks, EachFaultIsNamedByFileRowAndField) {
    // In nlohmann::json a brace list made up only of pairs starting with a string becomes an
    // object, and other lists become arrays. The additional braces around a world, wave or turn
    // are what make it a row of an array, so keep them when editing.
    const json good = {{"worlds",
                        {{{"worldID", 1},
                          {"worldStartDelay", 3},
                          {"startCoin", 0},
                          {"listEnemyWave",
                           {{{"listEnemyTurn",
                              {{{"turnStartDelay", 2}, {"minInterval", 1}, {"maxInterval", 2}, {"listUnit", {"Walker"}}},
                               {{"turnStartDelay", 1},
                                {"minInterval", 0.5},
                                {"maxInterval", 0.5},
                                {"listUnit", {{{"enemy", "Runner"}, {"count", 3}}, "Boss"}}}}}}}}}}}};
    // The undamaged document has to load first; otherwise the cases below could fail for a reason
    // they did not introduce.
    const std::vector<EnemyInWorld> ok = LevelData::FromJson(good, "level.json", EnemyTemplates());
    ASSERT_EQ(ok.size(), 1u);
    const Turn& second = ok[0].listEnemyWave[0].listEnemyTurn[1];
    // A run is expanded into single entries: 3 Runners at indices 0 to 2, then the Boss at index
    // 3.
    ASSERT_EQ(second.listUnit.size(), 4u);
    EXPECT_EQ(second.listUnit[0], &EnemyTemplates()[EnemyKind::Runner]);
    EXPECT_EQ(second.listUnit[3], &EnemyTemplates()[EnemyKind::Boss]);

    // Errors nest from the file inwards, so each prefix extends the one before. Rows count from 0,
    // which makes `turn` point at the second turn, the one most cases damage.
    const std::string world = "level.json: field 'worlds': row 0";
    const std::string wave = world + ": field 'listEnemyWave': row 0";
    const std::string turn = wave + ": field 'listEnemyTurn': row 1";
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        // Only a part of the error text, so a case may stop at the field name, as "missing pause"
        // does, when the wording after it does not matter.
        std::string message;
    };
    // The explicit json& return type matters: a deduced one would return a copy, and the edits
    // made through it would be lost.
    auto turn1 = [](json& d) -> json& { return d["worlds"][0]["listEnemyWave"][0]["listEnemyTurn"][1]; };
    // Each case changes as little as its fault needs. Raising minInterval to 2, for example,
    // leaves maxInterval at 0.5, and the error is then reported on maxInterval.
    const Case cases[] = {
        {"no worlds", [](json& d) { d["worlds"] = json::array(); }, "level.json: field 'worlds': no worlds"},
        {"no waves", [](json& d) { d["worlds"][0]["listEnemyWave"] = json::array(); },
         world + ": field 'listEnemyWave': a world needs at least one wave"},
        {"no turns", [](json& d) { d["worlds"][0]["listEnemyWave"][0]["listEnemyTurn"] = json::array(); },
         wave + ": field 'listEnemyTurn': a wave needs at least one turn"},
        {"no enemy in the wave",
         [&](json& d) {
             // Both turns are emptied because the rule concerns the wave as a whole; the Walker of
             // the first turn would otherwise still satisfy it.
             d["worlds"][0]["listEnemyWave"][0]["listEnemyTurn"][0]["listUnit"] = json::array();
             turn1(d)["listUnit"] = json::array();
         },
         wave + ": field 'listEnemyTurn': no enemy in any turn"},
        {"unknown enemy", [&](json& d) { turn1(d)["listUnit"][1] = "Bos"; },
         turn + ": field 'listUnit': row 1: no enemy template \"Bos\" (known: Walker, Runner, Shooter, Boss)"},
        {"unknown enemy in a run", [&](json& d) { turn1(d)["listUnit"][0]["enemy"] = "Runer"; },
         turn + ": field 'listUnit': row 0: field 'enemy': no enemy template \"Runer\""},
        {"count 0", [&](json& d) { turn1(d)["listUnit"][0]["count"] = 0; },
         turn + ": field 'listUnit': row 0: field 'count': must be at least 1"},
        {"a number as unit", [&](json& d) { turn1(d)["listUnit"][1] = 3; },
         turn + ": field 'listUnit': row 1: expected an enemy name or"},
        {"pauses the wrong way round", [&](json& d) { turn1(d)["minInterval"] = 2; },
         turn + ": field 'maxInterval': must not be below minInterval (2), found 0.5"},
        {"negative pause", [&](json& d) { turn1(d)["minInterval"] = -0.5; },
         turn + ": field 'minInterval': must not be negative"},
        {"negative turn delay", [&](json& d) { turn1(d)["turnStartDelay"] = -1; },
         turn + ": field 'turnStartDelay': must not be negative"},
        {"negative world delay", [](json& d) { d["worlds"][0]["worldStartDelay"] = -2; },
         world + ": field 'worldStartDelay': must not be negative"},
        {"negative start coin", [](json& d) { d["worlds"][0]["startCoin"] = -5; },
         world + ": field 'startCoin': must not be negative"},
        {"a count of 2147483647", [&](json& d) { turn1(d)["listUnit"][0]["count"] = 2147483647; },
         turn + ": field 'listUnit': row 0: field 'count': must be at most 1000, found 2147483647"},
        {"a wave past 10000 enemies",
         [&](json& d) {
             json units = json::array();
             // The first turn already holds one Walker. Rows 0 to 8 bring the wave to 9001, and
             // row 9 would make it 10001, so the error names row 9 although row 10 follows.
             for (int i = 0; i < 11; ++i) units.push_back({{"enemy", "Walker"}, {"count", 1000}});
             turn1(d)["listUnit"] = units;
         },
         turn + ": field 'listUnit': row 9: field 'count': the wave would hold more than 10000 enemies"},
        {"worlds past a million enemies",
         [](json& d) {
             json turn = {{"turnStartDelay", 0}, {"minInterval", 0}, {"maxInterval", 0}, {"listUnit", json::array()}};
             // Ten runs of 1000 fill the wave to exactly 10000, which is still allowed, so the
             // limit per wave does not trigger before the overall one.
             for (int i = 0; i < 10; ++i) turn["listUnit"].push_back({{"enemy", "Walker"}, {"count", 1000}});
             json waves = json::array();
             // Waves 0 to 99 add up to exactly 1000000, which passes; the first run of wave 100 is
             // the one that goes over.
             for (int i = 0; i < 101; ++i) waves.push_back({{"listEnemyTurn", {turn}}});
             d["worlds"][0]["listEnemyWave"] = waves;
         },
         world + ": field 'listEnemyWave': row 100: field 'listEnemyTurn': row 0: field 'listUnit': row 0: field "
                 "'count': the worlds would hold more than 1000000 enemies"},
        {"a pause of a million seconds", [&](json& d) { turn1(d)["maxInterval"] = 1e6; },
         turn + ": field 'maxInterval': must be at most 3600, found 1000000.0"},
        {"a negative world id", [](json& d) { d["worlds"][0]["worldID"] = -1; },
         world + ": field 'worldID': must not be negative, found -1"},
        {"a negative loop wave", [](json& d) { d["worlds"][0]["loopWave"] = -3; },
         world + ": field 'loopWave': must not be negative, found -3"},
        {"missing pause", [&](json& d) { turn1(d).erase("maxInterval"); }, turn + ": field 'maxInterval'"},
        {"world delay with a fraction", [](json& d) { d["worlds"][0]["worldStartDelay"] = 2.5; },
         world + ": field 'worldStartDelay'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps the faults from adding up.
        json broken = good;
        c.breakIt(broken);
        try {
            LevelData::FromJson(broken, "level.json", EnemyTemplates());
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
