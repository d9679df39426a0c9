/*
 * Checks the authored enemy types against the templates that use them, then checks how loading
 * reports faults in the two enemy files. The fixture holds the type list and the wave growth as
 * json members, and its LoadError writes both to the temporary folder and loads them into a
 * ConfigManager given by the caller. That manager is shared by the fault cases, so each failed
 * load can also be shown to keep the records of the good load made first. The last test starts
 * from an empty manager and removes one file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/records/ConfigCopies.h"

#include "engine/core/Engine.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonError.h"
#include "engine/io/TempDir.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"

namespace game {
namespace {

using json = nlohmann::json;

// The authored types fit the templates that name them, and the turret can reach every shooter.
TEST(AuthoredEnemies, LoadAndFitTheTemplates) {
    ConfigManager config;
    ASSERT_NO_THROW(config.Load(AuthoredConfigDir()));
    const EnemyConfig& types = *config.enemyConfig;
    // The loop below uses the kind as an index into enemyList, so a shorter list would be read
    // past its end. ASSERT stops the test before that.
    ASSERT_EQ(types.enemyList.size(), static_cast<size_t>(EnemyKind::Count));
    // Row 1 of ATK is ATK_RANGE, an order the catalogue test holds fixed. Its start value is the
    // reach before any upgrade, the smallest one a shooter can meet if upgrades only add to it.
    const float turretReach = static_cast<float>(config.turretConfig->ATK.at(1).startValue);

    engine::Engine e;
    // One number ties three things together: the template's position, the enemyID set on its
    // controller and the row in enemyList. Reordering any one of them alone fails here.
    for (int kind = 0; kind < EnemyKind::Count; ++kind) {
        SCOPED_TRACE(kind);
        engine::GameObject* go = EnemyTemplates()[kind].Build();
        const EnemyController& enemy = *go->GetComponent<EnemyController>();
        EXPECT_EQ(enemy.enemyID, kind);
        const Enemy& type = types.enemyList[kind];
        // The two sides are different enums compared by number, so their members must keep
        // matching values.
        EXPECT_EQ(static_cast<int>(enemy.currentType), static_cast<int>(type.atkType)) << type.enemyName;
        EXPECT_EQ(enemy.isBoss, kind == EnemyKind::Boss);
        // Only shooters need a muzzle and a projectile, and only their range is held against the
        // turret's reach.
        if (enemy.currentType == EnemyController::TYPE::RANGE) {
            EXPECT_TRUE(enemy.firePos && enemy.enemyProjectile);
            // Strictly less: a shooter whose range equals the turret's starting reach fails as
            // well.
            EXPECT_LT(type.atkRange, turretReach) << "a shooter the turret cannot reach could never be killed";
        }
    }
}

// Broken copies of the authored enemy files, one fault each: loading names the file, the row and
// the field, and leaves the records loaded before.
class BrokenEnemyConfig : public ::testing::Test, protected ConfigCopies {
protected:
    // Parsed from the authored folder, not from the copies; the turret files in the temporary
    // folder stay as the base class copied them.
    BrokenEnemyConfig() {
        types = engine::Json::ParseFile(AuthoredConfigDir() / ConfigManager::kEnemyConfigFile);
        growth = engine::Json::ParseFile(AuthoredConfigDir() / ConfigManager::kEnemyCommonConfigFile);
    }

    // The manager comes from the caller so that records from an earlier load can be compared after
    // this one fails. Both enemy files are written each time, which also clears the previous
    // case's fault from disk.
    std::string LoadError(ConfigManager& config) {
        Write(ConfigManager::kEnemyConfigFile, types.dump(2));
        Write(ConfigManager::kEnemyCommonConfigFile, growth.dump(2));
        return LoadCopies(config);
    }

    // Changed in place by the cases and written out by LoadError, so they have to be restored
    // after each fault.
    json types;
    json growth;
};

TEST_F(BrokenEnemyConfig, EachFaultIsNamedByFileRowAndField) {
    struct Case {
        const char* fault;
        std::function<void(json& types, json& growth)> breakIt;
        std::string file;
        std::string where;  // the part of the message after the file name
    };
    // Messages for the type file carry a row; the growth file is a single object, so its messages
    // go straight to the field, and with a list in its place there is no field to name. Size is
    // checked in two ways: hp of 1e308 fits a double but not a float, whose limit is about 3.4e38,
    // while atkRange of 1e30 fits a float and is stopped by the ceiling of 1000000000 instead.
    const Case cases[] = {
        {"no type list", [](json& t, json&) { t.erase("enemyList"); }, "enemy_config.json", ": field 'enemyList': missing"},
        {"an empty type list", [](json& t, json&) { t["enemyList"] = json::array(); },
         "enemy_config.json", ": field 'enemyList': no enemy types"},
        {"a type that is not an object", [](json& t, json&) { t["enemyList"][1] = 5; },
         "enemy_config.json", ": field 'enemyList': row 1: expected an object, found number 5"},
        {"hit points written as text", [](json& t, json&) { t["enemyList"][2]["hp"] = "ten"; },
         "enemy_config.json", ": field 'enemyList': row 2: field 'hp': expected a number, found string \"ten\""},
        {"an unknown attack type", [](json& t, json&) { t["enemyList"][1]["atkType"] = "MAGIC"; },
         "enemy_config.json", ": field 'enemyList': row 1: field 'atkType': expected \"MELEE\" or \"RANGE\""},
        {"a type that never strikes again", [](json& t, json&) { t["enemyList"][0]["atkSpeed"] = 0; },
         "enemy_config.json", ": field 'enemyList': row 0: field 'atkSpeed': must be greater than 0, found 0"},
        {"a type without hit points", [](json& t, json&) { t["enemyList"][3]["hp"] = 0; },
         "enemy_config.json", ": field 'enemyList': row 3: field 'hp': must be greater than 0"},
        {"a walk backwards", [](json& t, json&) { t["enemyList"][1]["moveSpeed"] = -1; },
         "enemy_config.json", ": field 'enemyList': row 1: field 'moveSpeed': must be greater than 0, found -1"},
        {"a type that never moves", [](json& t, json&) { t["enemyList"][0]["moveSpeed"] = 0; },
         "enemy_config.json", ": field 'enemyList': row 0: field 'moveSpeed': must be greater than 0, found 0"},
        {"a type that does no harm", [](json& t, json&) { t["enemyList"][2]["atk"] = 0; },
         "enemy_config.json", ": field 'enemyList': row 2: field 'atk': must be greater than 0, found 0"},
        {"hit points of 1e308", [](json& t, json&) { t["enemyList"][1]["hp"] = 1e308; },
         "enemy_config.json", ": field 'enemyList': row 1: field 'hp': 1e+308 is out of range for a float"},
        {"a reach of 1e30", [](json& t, json&) { t["enemyList"][2]["atkRange"] = 1e30; },
         "enemy_config.json", ": field 'enemyList': row 2: field 'atkRange': must be at most 1000000000"},
        {"a negative kill gold", [](json& t, json&) { t["enemyList"][3]["killGold"] = -5; },
         "enemy_config.json", ": field 'enemyList': row 3: field 'killGold': must not be negative, found -5"},
        {"a negative kill gold rate", [](json& t, json&) { t["enemyList"][3]["killGoldRate"] = -1; },
         "enemy_config.json", ": field 'enemyList': row 3: field 'killGoldRate': must not be negative"},
        {"a negative kill coin", [](json& t, json&) { t["enemyList"][0]["baseKillCoin"] = -1; },
         "enemy_config.json", ": field 'enemyList': row 0: field 'baseKillCoin': must not be negative, found -1"},
        {"a fractional coin", [](json& t, json&) { t["enemyList"][3]["baseKillCoin"] = 1.5; },
         "enemy_config.json", ": field 'enemyList': row 3: field 'baseKillCoin': expected an integer"},
        {"a type without its name", [](json& t, json&) { t["enemyList"][0].erase("enemyName"); },
         "enemy_config.json", ": field 'enemyList': row 0: field 'enemyName': missing"},
        {"no hit-point growth", [](json&, json& g) { g.erase("waveUpHP"); },
         "enemy_common_config.json", ": field 'waveUpHP': missing"},
        {"a shrinking attack", [](json&, json& g) { g["waveUpAtk"] = -0.1; },
         "enemy_common_config.json", ": field 'waveUpAtk': must not be negative"},
        {"a negative coin step", [](json&, json& g) { g["waveCountForUpCoin"] = -3; },
         "enemy_common_config.json", ": field 'waveCountForUpCoin': must not be negative, found -3"},
        {"a growth of 1e10 a wave", [](json&, json& g) { g["waveUpHP"] = 1e10; },
         "enemy_common_config.json", ": field 'waveUpHP': must be at most 1000000000"},
        {"a coin growth written as text", [](json&, json& g) { g["waveUpCoin"] = "2"; },
         "enemy_common_config.json", ": field 'waveUpCoin': expected an integer"},
        {"growth as a list", [](json&, json& g) { g = json::array({0.1, 0.2}); },
         "enemy_common_config.json", ": expected an object, found an array"},
    };
    ConfigManager config;
    // The good load comes first and must succeed, because it supplies the records that the failed
    // loads are compared with.
    ASSERT_EQ(LoadError(config), "") << "the unbroken copies load";
    // Copies of the pointers, so the checks in the loop ask whether the very same records are
    // still held.
    const auto loadedTypes = config.enemyConfig;
    const auto loadedGrowth = config.enemyCommonConfig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Deep copies made before the fault goes in; without putting them back, a later case could
        // report an earlier fault.
        const json goodTypes = types, goodGrowth = growth;
        c.breakIt(types, growth);
        const std::string error = LoadError(config);
        // Path and place are searched for as one piece. A load that wrongly succeeds gives "", so
        // it fails here too.
        EXPECT_NE(error.find((dir / c.file).string() + c.where), std::string::npos) << error;
        // Both records are checked whichever file is broken: a fault in the growth file must not
        // let freshly read types through, nor the other way round.
        EXPECT_EQ(config.enemyConfig, loadedTypes);
        EXPECT_EQ(config.enemyCommonConfig, loadedGrowth);
        types = goodTypes;
        growth = goodGrowth;
    }
}

TEST_F(BrokenEnemyConfig, AMissingEnemyFileIsNamed) {
    ConfigManager config;
    Write(ConfigManager::kEnemyConfigFile, types.dump());
    // The type file and both turret files are still sound, so the absent growth file is the only
    // thing that can stop the load.
    std::filesystem::remove(dir / ConfigManager::kEnemyCommonConfigFile);
    try {
        config.Load(dir.Path());
        ADD_FAILURE() << "loaded without the growth file";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("enemy_common_config.json"), std::string::npos) << e.what();
    }
    // The manager had loaded nothing before, and the turret files are intact, yet the pointer must
    // stay null: no record is handed over until the whole load has succeeded.
    EXPECT_EQ(config.turretConfig, nullptr) << "nothing is taken from a load that failed";
}

}  // namespace
}  // namespace game
