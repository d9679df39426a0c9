/*
 * Checks that the plan reader turns JSON into Plan values and refuses faulty input with a message
 * that leads to the fault. The tests that stay in memory start from AGoodPlan, alter a copy where
 * needed and pass it to ReadPlans with kRows as the known upgrade rows; ErrorOf turns a thrown
 * engine::JsonError into text they can search. Two tests go through LoadPlans with a real file
 * instead, one for the plans in the assets folder and one for broken syntax. Messages count plans
 * from 0, so the second plan of a list is "row 1".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/TempDir.h"
#include "engine/io/JsonError.h"
#include "lab/Plan.h"

namespace lab {
namespace {

using json = nlohmann::json;

// The names ReadPlans accepts under "skip"; one outside the set, such as LASER below, is refused.
// The keys of "buy" are tabs instead, and the weights have four slots to these five rows.
const std::set<std::string> kRows = {"ATK", "ATK_SPEED", "HP", "REGEN", "BOUNCE_CHANCE"};

// Parses a fresh value on each call, so a test can spoil its copy without touching another's. It
// gives no tapSeconds, no fourTimesCoin and nothing of video under "revive", which lets the first
// test see what absent fields become. Two unaltered copies in one list clash by name.
json AGoodPlan() {
    return json::parse(R"({
        "name": "balanced", "gameSpeed": 2,
        "battle": { "buy": { "ATK": 2, "HP": 1 }, "skip": ["BOUNCE_CHANCE"] },
        "factory": { "buy": "cheapest", "unlocks": "with rows" },
        "revive": { "gems": true, "keepGems": 20 },
        "idleClaimAt": 0.5, "luckyChest": true, "chestKeepGems": 5,
        "videos": { "fill": 0.8, "seconds": 15, "doubleResult": true }
    })");
}

// The message of reading a file of `plans`, or "" when it reads.
std::string ErrorOf(const json& plans) {
    // Only engine::JsonError becomes text; another exception leaves the function and fails the
    // test. As "" contains none of the wanted messages, a fault that reads without complaint fails
    // the callers' checks too.
    try {
        ReadPlans(json{{"plans", plans}}, "plans.json", kRows);
    } catch (const engine::JsonError& e) {
        return e.what();
    }
    return "";
}

TEST(PlanFile, AGoodPlanReadsAsWritten) {
    // json::array makes the list explicit: with plain braces, nlohmann::json can take a pair led
    // by a string for an object.
    const std::vector<Plan> plans = ReadPlans(json{{"plans", json::array({AGoodPlan()})}}, "plans.json", kRows);
    ASSERT_EQ(plans.size(), 1u);
    const Plan& p = plans[0];
    EXPECT_EQ(p.name, "balanced");
    EXPECT_EQ(p.gameSpeed, 2.f);
    EXPECT_EQ(p.battle.pick, SpendRule::Pick::WEIGHTED);
    // ATK puts its 2 in slot 0 and HP its 1 in slot 1; tabs the plan does not name get 0. The
    // shares are kept as written, not scaled to a sum of 1.
    EXPECT_EQ(p.battle.weights, (std::array<double, 4>{2, 1, 0, 0}));
    EXPECT_TRUE(p.battle.Skips("BOUNCE_CHANCE"));
    EXPECT_EQ(p.factory.pick, SpendRule::Pick::CHEAPEST);
    EXPECT_EQ(p.factory.unlocks, FactoryRule::Unlocks::WITH_ROWS);
    EXPECT_TRUE(p.revive.byGems);
    EXPECT_FALSE(p.revive.byVideo);
    EXPECT_EQ(p.revive.keepGems, 20);
    // The one field idleClaimAt sets both this flag and the share below.
    EXPECT_TRUE(p.claimsIdle);
    EXPECT_EQ(p.claimIdleAt, 0.5);
    EXPECT_TRUE(p.luckyChest);
    EXPECT_EQ(p.chestKeepGems, 5);
    EXPECT_EQ(p.videos.fill, 0.8);
    EXPECT_EQ(p.videos.seconds, 15.0);
    EXPECT_TRUE(p.videos.doubleResult);
    EXPECT_FALSE(p.videos.fourTimesCoin);
    EXPECT_EQ(p.tapSeconds, 1.0) << "the default";
}

TEST(PlanFile, TheAuthoredPlansLoad) {
    const char* env = std::getenv("TD_ASSETS_DIR");
    // An unset and an empty TD_ASSETS_DIR both fall back to the source tree. TD_SOURCE_DIR must
    // expand to a string literal, since it is joined to "/assets" at compile time.
    const std::filesystem::path file =
        std::filesystem::path(env && *env ? env : TD_SOURCE_DIR "/assets") / "lab" / "plans.json";
    const std::vector<Plan> plans = LoadPlans(file);
    std::set<std::string> names;
    for (const Plan& p : plans) names.insert(p.name);
    // Only the presence of these names is checked: the file may hold further plans, but renaming
    // or removing one of these fails here.
    for (const char* wanted : {"buys nothing", "cheapest first", "attack first", "defence first", "balanced", "attack only",
                               "balanced with every video"})
        EXPECT_TRUE(names.count(wanted)) << wanted;
}

// One fault: spoil edits a good plan in place and what labels a failure. The message is looked for
// as a substring, so it may leave out the file and row in front or the rest of a list of choices.
struct BadPlan {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;  // the message reads so
};

TEST(PlanFile, AFaultNamesTheFileThePlanAndTheField) {
    // The braces decide the JSON shape: {{"ATK", 0}} is an object with one key, while {"ATK",
    // "LASER"} is an array, whose second entry is the "row 1" of its message.
    const BadPlan cases[] = {
        {"a misspelt field", [](json& p) { p["keepGem"] = 3; },
         "plans.json: field 'plans': row 1: field 'keepGem': unknown field"},
        {"no name", [](json& p) { p.erase("name"); }, "plans.json: field 'plans': row 1: field 'name': missing"},
        {"a name with a comma", [](json& p) { p["name"] = "a, b"; }, "field 'name': a plan's name is not empty"},
        {"a speed the button does not offer", [](json& p) { p["gameSpeed"] = 3; },
         "field 'gameSpeed': the speed button offers 1, 1.5 and 2, found 3"},
        {"an unknown buying rule", [](json& p) { p["battle"]["buy"] = "dearest"; },
         "field 'battle': field 'buy': expected \"nothing\", \"cheapest\""},
        {"an unknown tab", [](json& p) { p["battle"]["buy"] = {{"ATTACK", 1}}; },
         "field 'battle': field 'buy': field 'ATTACK': unknown tab"},
        {"no share above 0", [](json& p) { p["battle"]["buy"] = {{"ATK", 0}}; },
         "field 'battle': field 'buy': give at least one tab a share above 0"},
        {"a negative share", [](json& p) { p["factory"]["buy"] = {{"HP", -1}}; },
         "field 'factory': field 'buy': field 'HP': a share cannot be negative"},
        {"a row the catalogue lacks", [](json& p) { p["battle"]["skip"] = {"ATK", "LASER"}; },
         "field 'battle': field 'skip': row 1: no upgrade row is named \"LASER\""},
        {"an unknown unlock habit", [](json& p) { p["factory"]["unlocks"] = "sometimes"; },
         "field 'factory': field 'unlocks': expected \"never\", \"first\" or \"with rows\""},
        {"a revive that is neither", [](json& p) { p["revive"] = "always"; },
         "field 'revive': expected \"never\" or an object"},
        {"negative gems kept", [](json& p) { p["revive"]["keepGems"] = -5; },
         "field 'revive': field 'keepGems': must be from 0 to 1000000, found -5"},
        {"an idle share above 1", [](json& p) { p["idleClaimAt"] = 1.5; },
         "field 'idleClaimAt': must be from 0 to 1, found 1.5"},
        {"a video fill of 2", [](json& p) { p["videos"]["fill"] = 2; }, "field 'videos': field 'fill': must be from 0 to 1"},
        {"a wrong type", [](json& p) { p["luckyChest"] = "yes"; },
         "field 'luckyChest': expected true or false, found string \"yes\""},
    };
    for (const BadPlan& c : cases) {
        json plan = AGoodPlan();
        c.spoil(plan);
        // The spoilt plan goes second, so a right message must say row 1. The good one is renamed
        // because both are called "balanced", and the clash of names could otherwise be reported
        // in place of the fault under test.
        json other = AGoodPlan();
        other["name"] = "first";
        const std::string error = ErrorOf(json::array({other, plan}));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(PlanFile, TwoPlansOfOneNameAndAnEmptyListAreRefused) {
    // The later plan is blamed: row 1 is the second of the two, and plan 0 is the one that took
    // the name first.
    EXPECT_NE(ErrorOf(json::array({AGoodPlan(), AGoodPlan()})).find("row 1: field 'name': plan 0 has this name already"),
              std::string::npos);
    EXPECT_NE(ErrorOf(json::array()).find("plans.json: field 'plans': lists no plan"), std::string::npos);
}

TEST(PlanFile, ASyntaxErrorNamesTheFileAndTheLine) {
    engine::testing::TempDir dir;
    const std::filesystem::path file = dir / "plans.json";
    // The comma before the closing brace on the third line is what JSON forbids, so the message
    // must hold the path followed by ":3:".
    ASSERT_TRUE(engine::File::WriteAllText(file, "{\n  \"plans\": [\n    { \"name\": \"x\", }\n  ]\n}\n").Ok());
    try {
        LoadPlans(file);
        // Without this a reader that accepts the broken file would pass, as the only other check
        // stands in the catch block.
        FAIL() << "a broken file was read";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + ":3:"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace lab
