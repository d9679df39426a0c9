/*
 * Loads the authored turret catalogue and unlock sets through ConfigManager, first as shipped and
 * then with faults planted in copies. The first two tests read the authored folder directly and
 * check row order, offers and price curves. The fixture keeps both documents as json members; a
 * case alters them in place, LoadError writes them to the temporary folder and loads that, and the
 * test then puts the good documents back so the next case starts clean. The last test keeps one
 * ConfigManager across several loads to show that a failed one leaves the earlier turret record in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/records/ConfigCopies.h"

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonError.h"
#include "engine/io/TempDir.h"
#include "game/progression/Common.h"
#include "game/records/ConfigManager.h"
#include "game/progression/UpgradeItemModel.h"

namespace game {
namespace {

using json = nlohmann::json;
using TYPE = UpgradeItemModel::TYPE;
// The offer and price test walks this list, so a category left out of it would go unchecked there.
constexpr TYPE kCategories[] = {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE};

TEST(AuthoredCatalogue, LoadsWithEveryKeyInItsPlace) {
    ConfigManager config;
    // ASSERT rather than EXPECT, because the next line dereferences a record that only a
    // successful load provides.
    ASSERT_NO_THROW(config.Load(AuthoredConfigDir()));
    const TurretConfig& c = *config.turretConfig;

    auto names = [](const std::vector<UpgradeItemData>& rows) {
        std::vector<std::string> out;
        for (const auto& d : rows) out.push_back(d.nameID);
        return out;
    };
    // Comparing the whole list fixes positions as well as names: an added, dropped or swapped row
    // fails. Position matters elsewhere too, since the enemy test takes the turret's reach from
    // ATK row 1, which is ATK_RANGE here.
    EXPECT_EQ(names(c.ATK), (std::vector<std::string>{
                                "ATK", "ATK_RANGE", "ATK_SPEED", "DOUBLE_SHOT_CHANCE", "DOUBLE_SHOT_PER",
                                "MULTI_SHOT_CHANCE", "MULTI_SHOT_TARGET", "CRIT_CHANCE", "CRIT_PER",
                                "BOUNCE_CHANCE", "BOUNCE_PER", "BOUNCE_TARGET", "RANGER_BONUS", "STUN_CHANCE",
                                "STUN_TIME", "SLOW_CHANCE", "SLOW_PER", "KNOCK_BACK_CHANCE", "DEAD_HIT_CHANCE"}));
    EXPECT_EQ(names(c.HP), (std::vector<std::string>{"HP", "REGEN", "DAMAGE_RESISTANCE", "DODGE",
                                                     "DAMAGE_RETURN_CHANCE", "DAMAGE_RETURN_PER", "LIFE_LEAK",
                                                     "SHIELD", "SHIELD_CD"}));
    // Only the first two resource names are fixed, so later rows may change freely. Four rows is
    // also the least the loader accepts: cut to three, it reports row 3 as missing. The ASSERT
    // guards the indexing below.
    ASSERT_GE(c.COIN.size(), 4u);
    EXPECT_EQ(c.COIN[0].nameID, "COIN_PER_WAVE");
    EXPECT_EQ(c.COIN[1].nameID, "COIN_PER_50_KILL");
    EXPECT_EQ(names(c.SATELLITE),
              (std::vector<std::string>{"SATELLITE_COUNT", "SATELLITE_DAMAGE", "SATELLITE_STUN_TIME"}));
}

// What a designer checks before shipping the files: every row can be bought but those left out
// on purpose, every offer has its texts, and every price climbs with its level.
TEST(AuthoredCatalogue, EveryRowIsOfferedAndEveryPriceClimbs) {
    ConfigManager config;
    config.Load(AuthoredConfigDir());
    // Looked up only with the first name of each set after set 0. A name may stand here without
    // leading a set, and RANGER_BONUS is even listed as not sold below.
    const std::set<std::string> namesWithSetTexts = {
        "CRIT_CHANCE", "SLOW_CHANCE",   "RANGER_BONUS",  "DOUBLE_SHOT_CHANCE", "MULTI_SHOT_CHANCE",
        "BOUNCE_CHANCE", "STUN_CHANCE", "KNOCK_BACK_CHANCE", "DEAD_HIT_CHANCE", "DAMAGE_RESISTANCE",
        "DODGE",        "DAMAGE_RETURN_CHANCE", "SHIELD", "LIFE_LEAK",         "COIN_PER_WAVE",
        "GOLD_PER_WAVE", "BOSS_GOLD",   "DISCOUNT",      "SATELLITE_COUNT",    "BOOM_COUNT"};
    // Not sold: the second halves of effects (they stay at a value that makes the chance count),
    // the close-range bonus, and the resource rows that pay banked coin, which nothing spends.
    const std::set<std::string> notSold = {
        "DOUBLE_SHOT_PER", "MULTI_SHOT_TARGET", "CRIT_PER",          "BOUNCE_PER", "BOUNCE_TARGET",
        "RANGER_BONUS",    "STUN_TIME",         "SLOW_PER",          "DAMAGE_RETURN_PER", "SHIELD_CD",
        "COIN_PER_WAVE",   "GOLD_PER_100_KILL", "BOSS_GOLD"};

    for (TYPE type : kCategories) {
        SCOPED_TRACE(TurretConfig::FieldOf(type));
        const auto& sets = config.turretLockConfig->ListOf(type);
        std::set<std::string> offered;
        for (std::size_t s = 0; s < sets.size(); ++s) {
            // Names of set 0 are collected too, so a row open from the start counts as offered. A
            // std::set folds repeated names, which keeps count() at 0 or 1 for the comparison
            // further down.
            offered.insert(sets[s].attSet.begin(), sets[s].attSet.end());
            if (s == 0) continue;  // open from the start, never offered
            // front() needs a non-empty list; the loader refuses a set whose attSet is empty, as
            // the fault cases below show.
            EXPECT_TRUE(namesWithSetTexts.count(sets[s].attSet.front())) << "set " << s << " is led by "
                                                                        << sets[s].attSet.front();
            // Strictly greater, so two neighbouring sets at the same price fail. The skip of set 0
            // above is also what keeps s - 1 in range.
            EXPECT_GT(sets[s].unlockPrice, sets[s - 1].unlockPrice) << "set " << s;
        }
        for (const UpgradeItemData& d : config.turretConfig->ArrayOf(type)) {
            // Both counts are 0 or 1, so "not equal" means exactly one holds. An offered row gives
            // 1 and 0, a withheld row 0 and 1, and both pass. 1 and 1 is a withheld row found in a
            // set; 0 and 0 is a row that was forgotten.
            EXPECT_NE(offered.count(d.nameID), notSold.count(d.nameID))
                << d.nameID << (notSold.count(d.nameID) ? " is sold" : " is in no unlock set");
            const bool attack = type == TYPE::ATK;
            // Only ATK uses the attack formula; the other three categories share the hit-point
            // one. The level goes third, between base and multi, and as all four are int32 a
            // swapped pair would still compile.
            auto price = [attack](std::int32_t start, std::int32_t base, std::int32_t lv, std::int32_t multi) {
                return attack ? Common::CalTurretAttackPrice(start, base, lv, multi)
                              : Common::CalTurretHpPrice(start, base, lv, multi);
            };
            EXPECT_GT(d.lvlupStartGold, 0) << d.nameID;
            EXPECT_GT(d.lvlupStartCoin, 0) << d.nameID;
            // Compares neighbours from levels 0 and 1 up to 49 and 50. A step that adds nothing,
            // for example through rounding to whole numbers, fails just as a drop does. Levels
            // past 50 are not covered.
            for (std::int32_t lv = 1; lv <= 50; ++lv) {
                EXPECT_GT(price(d.lvlupStartGold, d.lvlupBaseGoldPrice, lv, d.lvlupMultiGoldPrice),
                          price(d.lvlupStartGold, d.lvlupBaseGoldPrice, lv - 1, d.lvlupMultiGoldPrice))
                    << d.nameID << " gold at " << lv;
                // Coin has its own start, base and multi fields but goes through the same formula
                // as gold, so each curve must climb by itself.
                EXPECT_GT(price(d.lvlupStartCoin, d.lvlupBaseCoinPrice, lv, d.lvlupMultiCoinPrice),
                          price(d.lvlupStartCoin, d.lvlupBaseCoinPrice, lv - 1, d.lvlupMultiCoinPrice))
                    << d.nameID << " coin at " << lv;
            }
        }
    }
}

// Broken copies of the authored files, one fault each: loading names the file, the row and the
// field of the fault.
class BrokenConfig : public ::testing::Test, protected ConfigCopies {
protected:
    // ConfigCopies, as a base class, has already filled the temporary folder when this runs. The
    // enemy files copied there are not rewritten by this fixture, so a load finds them as
    // authored.
    BrokenConfig() {
        catalogue = engine::Json::ParseFile(AuthoredConfigDir() / ConfigManager::kTurretConfigFile);
        locks = engine::Json::ParseFile(AuthoredConfigDir() / ConfigManager::kTurretLockConfigFile);
    }

    // The message of the load's failure, or "" when it loads.
    std::string LoadError() {
        // Both files are rewritten on each call, so a fault left on disk by the previous case
        // cannot leak into this one. A failed write is recorded as a test failure but returns only
        // from Write, and the load still runs.
        Write(ConfigManager::kTurretConfigFile, catalogue.dump(2));
        Write(ConfigManager::kTurretLockConfigFile, locks.dump(2));
        // A fresh manager for each call, so the result depends on the files alone and not on
        // records from an earlier load.
        ConfigManager config;
        return LoadCopies(config);
    }

    // The working documents that LoadError writes out as they stand. Whoever alters them must
    // restore them before the next case.
    json catalogue;
    json locks;
};

TEST_F(BrokenConfig, EachFaultIsNamedByFileRowAndField) {
    struct Case {
        const char* fault;
        // Receives the fixture's own documents by reference and changes them in place.
        std::function<void(json& catalogue, json& locks)> breakIt;
        std::string file;
        std::string where;  // the part of the message after the file name
    };
    // Leaves rows 0 to n - 1, so n is the first index missing: keep(c["ATK"], 16) ends at row 15
    // and the loader must name row 16, where SLOW_PER stood. n must not exceed the size.
    auto keep = [](json& rows, std::size_t n) { rows.erase(rows.begin() + static_cast<long>(n), rows.end()); };
    // Rows count from 0, and inside attSet "row" is the place in the name list: the misspelt name
    // is the second one of the third ATK set, hence row 2, then row 1. The lock file names its
    // lists differently from the catalogue, with DEFENSE, RESOURCE and ALLIES. Writing through an
    // index past the end of a json array grows it with nulls instead of failing, so each index
    // must exist in the authored files.
    const Case cases[] = {
        {"attack rows end before SLOW_PER", [&](json& c, json&) { keep(c["ATK"], 16); },
         "turret_config.json", ": field 'ATK': row 16: missing"},
        {"hit-point rows end before SHIELD_CD", [&](json& c, json&) { keep(c["HP"], 8); },
         "turret_config.json", ": field 'HP': row 8: missing"},
        {"three resource rows", [&](json& c, json&) { keep(c["COIN"], 3); },
         "turret_config.json", ": field 'COIN': row 3: missing"},
        {"two ally rows", [&](json& c, json&) { keep(c["SATELLITE"], 2); },
         "turret_config.json", ": field 'SATELLITE': row 2: missing"},
        {"no ally array", [](json& c, json&) { c.erase("SATELLITE"); },
         "turret_config.json", ": field 'SATELLITE': missing"},
        {"a value written as text", [](json& c, json&) { c["ATK"][3]["startValue"] = "ten"; },
         "turret_config.json", ": field 'ATK': row 3: field 'startValue': expected a number, found string \"ten\""},
        {"a fractional price", [](json& c, json&) { c["HP"][0]["lvlupStartGold"] = 2.5; },
         "turret_config.json", ": field 'HP': row 0: field 'lvlupStartGold': expected an integer"},
        {"a price beyond 32 bits", [](json& c, json&) { c["COIN"][2]["lvlupMultiCoinPrice"] = 3000000000LL; },
         "turret_config.json", ": field 'COIN': row 2: field 'lvlupMultiCoinPrice': 3000000000 is out of range"},
        {"a row without its name", [](json& c, json&) { c["SATELLITE"][1].erase("nameID"); },
         "turret_config.json", ": field 'SATELLITE': row 1: field 'nameID': missing"},
        {"a name that is a number", [](json& c, json&) { c["ATK"][0]["nameID"] = 7; },
         "turret_config.json", ": field 'ATK': row 0: field 'nameID': expected a string"},
        {"an empty name", [](json& c, json&) { c["HP"][2]["nameID"] = ""; },
         "turret_config.json", ": field 'HP': row 2: field 'nameID': must not be empty"},
        {"a value of -1", [](json& c, json&) { c["ATK"][0]["startValue"] = -1; },
         "turret_config.json", ": field 'ATK': row 0: field 'startValue': must not be negative, found -1"},
        {"a step of 1e308", [](json& c, json&) { c["HP"][1]["levelUpBase"] = 1e308; },
         "turret_config.json", ": field 'HP': row 1: field 'levelUpBase': must be at most 1000000000, found 1e+308"},
        {"a negative curve", [](json& c, json&) { c["COIN"][0]["levelUpMulti"] = -0.5; },
         "turret_config.json", ": field 'COIN': row 0: field 'levelUpMulti': must not be negative"},
        {"a ceiling of 3e9", [](json& c, json&) { c["SATELLITE"][0]["maxValue"] = 3e9; },
         "turret_config.json", ": field 'SATELLITE': row 0: field 'maxValue': must be at most 1000000000"},
        {"a free first level", [](json& c, json&) { c["ATK"][2]["lvlupStartCoin"] = 0; },
         "turret_config.json", ": field 'ATK': row 2: field 'lvlupStartCoin': must be at least 1, found 0"},
        {"a negative gold price", [](json& c, json&) { c["HP"][4]["lvlupStartGold"] = -50; },
         "turret_config.json", ": field 'HP': row 4: field 'lvlupStartGold': must be at least 1, found -50"},
        {"a falling price", [](json& c, json&) { c["COIN"][1]["lvlupBaseGoldPrice"] = -10; },
         "turret_config.json", ": field 'COIN': row 1: field 'lvlupBaseGoldPrice': must not be negative"},
        {"no defence sets", [](json&, json& l) { l["DEFENSE"] = json::array(); },
         "turret_lock_config.json", ": field 'DEFENSE': no unlock sets"},
        {"a misspelt name", [](json&, json& l) { l["ATK"][2]["attSet"][1] = "SLOW_PERCENT"; },
         "turret_lock_config.json", ": field 'ATK': row 2: field 'attSet': row 1: unknown upgrade \"SLOW_PERCENT\""},
        {"a name of another category", [](json&, json& l) { l["RESOURCE"][0]["attSet"][0] = "ATK"; },
         "turret_lock_config.json", ": field 'RESOURCE': row 0: field 'attSet': row 0: unknown upgrade \"ATK\""},
        {"an offered set without a lead name", [](json&, json& l) { l["ALLIES"][1]["attSet"] = json::array(); },
         "turret_lock_config.json", ": field 'ALLIES': row 1: field 'attSet': empty"},
        {"an empty first set", [](json&, json& l) { l["RESOURCE"][0]["attSet"] = json::array(); },
         "turret_lock_config.json", ": field 'RESOURCE': row 0: field 'attSet': empty"},
        {"a name list that is a string", [](json&, json& l) { l["ATK"][1]["attSet"] = "CRIT_CHANCE"; },
         "turret_lock_config.json", ": field 'ATK': row 1: field 'attSet': expected an array"},
        {"a price written as text", [](json&, json& l) { l["DEFENSE"][1]["unlockPrice"] = "free"; },
         "turret_lock_config.json", ": field 'DEFENSE': row 1: field 'unlockPrice': expected an integer"},
        {"a set that pays to be unlocked", [](json&, json& l) { l["ATK"][1]["unlockPrice"] = -300; },
         "turret_lock_config.json", ": field 'ATK': row 1: field 'unlockPrice': must not be negative, found -300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Deep copies taken before the fault is planted: despite their names they hold the good
        // documents, to be put back at the end of the loop.
        json brokenCatalogue = catalogue, brokenLocks = locks;
        c.breakIt(catalogue, locks);
        const std::string error = LoadError();
        // The path and the place must appear as one unbroken piece, though text may follow it. A
        // load that wrongly succeeds returns "", where nothing is found. EXPECT lets the loop go
        // on to the restore and the remaining cases.
        EXPECT_NE(error.find((dir / c.file).string() + c.where), std::string::npos) << error;
        catalogue = brokenCatalogue;
        locks = brokenLocks;
    }
    // Shows that the restores were complete and that the errors above came from the planted
    // faults, not from the copies themselves.
    EXPECT_EQ(LoadError(), "") << "the unbroken copies load";
}

TEST_F(BrokenConfig, UnreadableFilesAreNamedAndLeaveTheLoadedRecords) {
    ConfigManager config;
    config.Load(AuthoredConfigDir());
    // Keeps the pointer of the good load; the checks below compare which record is held, not its
    // contents.
    const auto loaded = config.turretConfig;

    Write(ConfigManager::kTurretConfigFile, "{ \"ATK\": [ } ");
    EXPECT_THROW(
        {
            try {
                config.Load(dir.Path());
            } catch (const engine::JsonError& e) {
                EXPECT_NE(std::string(e.what()).find((dir / "turret_config.json").string() + ":1:"),
                          std::string::npos)
                    << e.what();
                // Rethrown so that EXPECT_THROW still sees the exception; swallowed here, it would
                // count as nothing thrown.
                throw;
            }
        },
        engine::JsonError);
    EXPECT_EQ(config.turretConfig, loaded);

    // A catalogue that is fine but a lock file that is absent.
    Write(ConfigManager::kTurretConfigFile, catalogue.dump());
    // The sound catalogue has to be back on disk first, or the load could stop at the turret file
    // and never show what an absent lock file does.
    std::filesystem::remove(dir / ConfigManager::kTurretLockConfigFile);
    try {
        config.Load(dir.Path());
        // Reached only when Load returns normally.
        ADD_FAILURE() << "loaded without a lock file";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("turret_lock_config.json"), std::string::npos) << e.what();
    }
    // This time the catalogue itself was readable, yet the old record stays: a load must not hand
    // over one file's record when another file fails.
    EXPECT_EQ(config.turretConfig, loaded);
}

}  // namespace
}  // namespace game
