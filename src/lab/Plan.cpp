/*
 * Turns plan documents into checked Plan objects and back into JSON. LoadPlans parses a file and
 * hands it to ReadPlans, which reads each entry with ReadPlan and its helpers for the battle,
 * factory, revive and video sections. A JsonContext travels along and grows by one field at each
 * level, so that Fail can name the exact place; the code after a Fail relies on it throwing.
 * ApplyWithout narrows a finished plan, and PlanToJson writes the form the readers take, so a new
 * field has to be added on both sides.
 */
#include "lab/Plan.h"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"

namespace lab {
namespace {

using engine::JsonContext;
using engine::JsonReader;
using json = nlohmann::json;

std::string Join(std::initializer_list<std::string_view> names) {
    std::string text;
    for (std::string_view n : names) text += (text.empty() ? "" : ", ") + std::string(n);
    return text;
}

// A misspelt field would otherwise be ignored and its plan run on the default.
void OnlyFields(const json& object, std::initializer_list<std::string_view> known, const JsonContext& where) {
    // Must come first: items() on an array would hand out its indices as if they were field names.
    JsonReader::RequireObject(object, where);
    for (const auto& item : object.items()) {
        // `known` has to list every field its reader takes; one that is read but not listed is
        // refused here.
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            where.Field(item.key()).Fail("unknown field (a plan knows " + Join(known) + ")");
    }
}

// Both ends are allowed. The fallback goes through the same check, so a default has to lie within
// its own range: tapSeconds may be 0.1 to 600 and defaults to 1.
double RequireRange(const json& object, std::string_view field, const JsonContext& where, double low, double high,
                    double fallback) {
    const double value = JsonReader::OptionalDouble(object, field, where, fallback);
    if (value < low || value > high)
        where.Field(field).Fail(fmt::format("must be from {} to {}, found {}", low, high, value));
    return value;
}

// A missing field counts as 0, and `high` itself is still allowed.
int RequireCount(const json& object, std::string_view field, const JsonContext& where, int high) {
    const int value = JsonReader::OptionalInt(object, field, where, 0);
    if (value < 0 || value > high)
        where.Field(field).Fail("must be from 0 to " + std::to_string(high) + ", found " + std::to_string(value));
    return value;
}

// The position found here is also the index into a rule's weights and closed tabs. The match is
// exact, so "atk" gives -1.
int TabIndex(std::string_view name) {
    for (std::size_t i = 0; i < kTabNames.size(); ++i)
        if (name == kTabNames[i]) return static_cast<int>(i);
    return -1;
}

// Shares are relative and need not add up to 1: {"ATK": 3, "HP": 1} is stored as 3, 1, 0, 0, and a
// tab that is not named keeps its 0.
void ReadWeights(const json& object, SpendRule& rule, const JsonContext& where) {
    bool any = false;
    for (const auto& item : object.items()) {
        const JsonContext at = where.Field(item.key());
        const int tab = TabIndex(item.key());
        // Has to stop here, because -1 would otherwise become a huge index into the weights below.
        if (tab < 0) at.Fail("unknown tab (the tabs are ATK, HP, COIN, SATELLITE)");
        const double weight = JsonReader::AsDouble(item.value(), at);
        if (weight < 0.0) at.Fail("a share cannot be negative, found " + item.value().dump());
        rule.weights[static_cast<std::size_t>(tab)] = weight;
        any = any || weight > 0.0;
    }
    // Keeps the rule that WEIGHTED has at least one share above 0; {"ATK": 0} is refused.
    if (!any) where.Fail("give at least one tab a share above 0, or buy \"nothing\"");
    rule.pick = SpendRule::Pick::WEIGHTED;
}

// Fills the part that battle and factory rules share; a FactoryRule is passed as its SpendRule
// base. "buy" has to be read before "values", since whether values are allowed depends on the
// pick.
void ReadSpend(const json& object, SpendRule& rule, const JsonContext& where, const std::set<std::string>& rows) {
    const json& buy = JsonReader::RequireField(object, "buy", where);
    const JsonContext buyAt = where.Field("buy");
    // An object means shares by tab; anything else must be one of the three words below.
    if (buy.is_object()) {
        ReadWeights(buy, rule, buyAt);
    } else {
        const std::string pick = JsonReader::AsString(buy, buyAt);
        if (pick == "nothing") rule.pick = SpendRule::Pick::NOTHING;
        else if (pick == "cheapest") rule.pick = SpendRule::Pick::CHEAPEST;
        else if (pick == "best value") rule.pick = SpendRule::Pick::VALUE;
        else
            buyAt.Fail("expected \"nothing\", \"cheapest\", \"best value\" or an object of shares by tab, found " +
                       buy.dump());
    }
    if (const json* values = JsonReader::FindField(object, "values", where)) {
        const JsonContext at = where.Field("values");
        // Values under another pick would have no effect, so they are refused instead of being
        // dropped silently.
        if (rule.pick != SpendRule::Pick::VALUE) at.Fail("only \"buy\": \"best value\" reads values");
        JsonReader::RequireObject(*values, at);
        for (const auto& item : values->items()) {
            const JsonContext rowAt = at.Field(item.key());
            // An empty `rows` means that no catalogue was given, and row names then go unchecked.
            if (!rows.empty() && !rows.count(item.key())) rowAt.Fail("no upgrade row is named \"" + item.key() + "\"");
            const double v = JsonReader::AsDouble(item.value(), rowAt);
            // Written as !(v >= 0.0) so that a NaN is refused too; v < 0.0 would be false for it.
            if (!(v >= 0.0) || v > 1e9) rowAt.Fail("a value is from 0 to 1e9, found " + item.value().dump());
            rule.values[item.key()] = v;
        }
    }
    // Also catches "best value" with no "values" field, as the map is then still empty.
    if (rule.pick == SpendRule::Pick::VALUE) {
        bool any = false;
        for (const auto& [row, v] : rule.values) any = any || v > 0.0;
        if (!any) where.Field("values").Fail("\"best value\" needs a value above 0 for at least one row");
    }
    // Both lists may be given together; SpendRule::Skips settles what happens to a row named in
    // both.
    for (const char* list : {"skip", "only"})
        if (const json* names = JsonReader::FindField(object, list, where)) {
            JsonReader::ForEachRow(*names, where.Field(list), [&](const json& name, const JsonContext& at) {
                std::string row = JsonReader::AsString(name, at);
                if (!rows.empty() && !rows.count(row)) at.Fail("no upgrade row is named \"" + row + "\"");
                (std::string(list) == "skip" ? rule.skip : rule.only).push_back(std::move(row));
            });
        }
}

// "unlocks" is not among the known fields, so a battle section that has it is refused.
SpendRule ReadBattle(const json& object, const JsonContext& where, const std::set<std::string>& rows) {
    OnlyFields(object, {"buy", "skip", "only", "values"}, where);
    SpendRule rule;
    ReadSpend(object, rule, where, rows);
    return rule;
}

// Reads the shared spending fields first, because the last check needs the pick as well as the
// unlocks.
FactoryRule ReadFactory(const json& object, const JsonContext& where, const std::set<std::string>& rows) {
    OnlyFields(object, {"buy", "skip", "only", "values", "unlocks"}, where);
    FactoryRule rule;
    ReadSpend(object, rule, where, rows);
    const std::string unlocks = JsonReader::OptionalString(object, "unlocks", where, "never");
    if (unlocks == "never") rule.unlocks = FactoryRule::Unlocks::NEVER;
    else if (unlocks == "first") rule.unlocks = FactoryRule::Unlocks::FIRST;
    else if (unlocks == "with rows") rule.unlocks = FactoryRule::Unlocks::WITH_ROWS;
    else where.Field("unlocks").Fail("expected \"never\", \"first\" or \"with rows\", found \"" + unlocks + "\"");
    // Values are given by row name and an unlock has none, so it could not be ranked as a
    // candidate beside the rows.
    if (rule.pick == SpendRule::Pick::VALUE && rule.unlocks == FactoryRule::Unlocks::WITH_ROWS)
        where.Field("unlocks").Fail("a set has no value of its own: \"best value\" unlocks \"first\" or \"never\"");
    return rule;
}

// "never" returns the defaults, with both ways of reviving off. An empty object comes to the same,
// since "videos" and "gems" default to false.
RevivePolicy ReadRevive(const json& value, const JsonContext& where) {
    RevivePolicy revive;
    // The type is tested before get, which would throw nlohmann's own exception on a value that is
    // not a string.
    if (value.is_string() && value.get<std::string>() == "never") return revive;
    if (!value.is_object()) where.Fail("expected \"never\" or an object, found " + JsonReader::Describe(value));
    OnlyFields(value, {"videos", "gems", "keepGems"}, where);
    revive.byVideo = JsonReader::OptionalBool(value, "videos", where, false);
    revive.byGems = JsonReader::OptionalBool(value, "gems", where, false);
    revive.keepGems = RequireCount(value, "keepGems", where, 1000000);
    return revive;
}

// false gives the default habit, in which no kind of video is watched. true is no shorthand for
// watching them all: it goes on to OnlyFields, which demands an object.
VideoHabit ReadVideos(const json& value, const JsonContext& where) {
    VideoHabit videos;
    if (value.is_boolean() && !value.get<bool>()) return videos;
    OnlyFields(value, {"fill", "seconds", "doubleResult", "doubleChest", "fourTimesCoin", "freeGemsPerVisit"}, where);
    videos.fill = RequireRange(value, "fill", where, 0.0, 1.0, 1.0);
    videos.seconds = RequireRange(value, "seconds", where, 0.0, 300.0, 30.0);
    videos.doubleResult = JsonReader::OptionalBool(value, "doubleResult", where, false);
    videos.doubleChest = JsonReader::OptionalBool(value, "doubleChest", where, false);
    videos.fourTimesCoin = JsonReader::OptionalBool(value, "fourTimesCoin", where, false);
    videos.freeGemsPerVisit = RequireCount(value, "freeGemsPerVisit", where, 100);
    return videos;
}

// The name and the battle, factory and revive sections are required; the other fields fall back to
// defaults.
Plan ReadPlan(const json& object, const JsonContext& where, const std::set<std::string>& rows) {
    OnlyFields(object,
               {"name", "description", "gameSpeed", "tapSeconds", "lookSeconds", "battle", "factory", "revive",
                "idleClaimAt", "luckyChest", "chestKeepGems", "videos"},
               where);
    Plan plan;
    plan.name = JsonReader::RequireString(object, "name", where);
    if (plan.name.empty() || plan.name.find_first_of(",\"\n\r") != std::string::npos)
        where.Field("name").Fail("a plan's name is not empty and holds no comma, quote or line break");
    plan.description = JsonReader::OptionalString(object, "description", where, "");

    plan.gameSpeed = JsonReader::OptionalFloat(object, "gameSpeed", where, 1.f);
    // Comparing floats exactly works here because 1, 1.5 and 2 have exact binary forms.
    if (plan.gameSpeed != 1.f && plan.gameSpeed != 1.5f && plan.gameSpeed != 2.f)
        where.Field("gameSpeed").Fail(fmt::format("the speed button offers 1, 1.5 and 2, found {}", plan.gameSpeed));
    plan.tapSeconds = RequireRange(object, "tapSeconds", where, 0.1, 600.0, 1.0);
    plan.lookSeconds = RequireRange(object, "lookSeconds", where, 1.0 / 60.0, 60.0, 0.5);

    plan.battle = ReadBattle(JsonReader::RequireObject(object, "battle", where), where.Field("battle"), rows);
    plan.factory = ReadFactory(JsonReader::RequireObject(object, "factory", where), where.Field("factory"), rows);
    // Fetched with RequireField and not RequireObject, because the string "never" is allowed too.
    plan.revive = ReadRevive(JsonReader::RequireField(object, "revive", where), where.Field("revive"));

    // There are three cases: no field leaves claiming on at any fill (0), false turns it off, and
    // a number such as 0.5 waits until the bar is half full.
    if (const json* idle = JsonReader::FindField(object, "idleClaimAt", where)) {
        if (idle->is_boolean() && !idle->get<bool>()) plan.claimsIdle = false;
        else plan.claimIdleAt = RequireRange(object, "idleClaimAt", where, 0.0, 1.0, 0.0);
    }
    plan.luckyChest = JsonReader::OptionalBool(object, "luckyChest", where, false);
    plan.chestKeepGems = RequireCount(object, "chestKeepGems", where, 1000000);
    if (const json* videos = JsonReader::FindField(object, "videos", where))
        plan.videos = ReadVideos(*videos, where.Field("videos"));
    return plan;
}

}  // namespace

// `only` is tested first, then `skip`, so a row in both is skipped: with only {a, b} and skip {b},
// just a is left. Closed tabs are not looked at here; the caller has to check them separately.
bool SpendRule::Skips(std::string_view nameID) const {
    if (!only.empty() && std::find(only.begin(), only.end(), nameID) == only.end()) return true;
    return std::find(skip.begin(), skip.end(), nameID) != skip.end();
}

// Uses find because operator[] would insert missing rows and cannot be called on a const map.
double SpendRule::ValueOf(const std::string& nameID) const {
    const auto it = values.find(nameID);
    return it == values.end() ? 0.0 : it->second;
}

// "tab:HP" gives 1. "HP" without the prefix gives -1, which lets ApplyWithout treat it as a row.
int TabOfName(std::string_view name) {
    return name.starts_with(kTabPrefix) ? TabIndex(name.substr(kTabPrefix.size())) : -1;
}

// Only takes things away, so the order of the names does not matter and a repeated name changes
// nothing more. A name that is no reward and no tab is taken for a row without complaint, which is
// why the caller must check them.
void ApplyWithout(Plan& plan, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "idle-claim") {
            plan.claimsIdle = false;
        } else if (name == "lucky-chest") {
            plan.luckyChest = false;
        } else if (name == "videos") {
            // The revive video is kept in the revive policy, so resetting the habit alone would
            // leave it on.
            plan.videos = VideoHabit{};
            plan.revive.byVideo = false;
        } else if (const int tab = TabOfName(name); tab >= 0) {
            // The cast gives both pointers the same type, which the braced list needs for its
            // element type to be deduced.
            for (SpendRule* rule : {&plan.battle, static_cast<SpendRule*>(&plan.factory)})
                rule->closed[static_cast<std::size_t>(tab)] = true;
        } else {
            // The name goes into both rules, so the row is bought neither on the board nor in the
            // factory.
            plan.battle.skip.push_back(name);
            plan.factory.skip.push_back(name);
        }
    }
}

namespace {

// Writes what ReadSpend reads. Shares of 0 and empty lists are left out, because the reader
// restores them as defaults.
json RuleToJson(const SpendRule& rule) {
    json j;
    switch (rule.pick) {
        case SpendRule::Pick::NOTHING: j["buy"] = "nothing"; break;
        case SpendRule::Pick::CHEAPEST: j["buy"] = "cheapest"; break;
        case SpendRule::Pick::VALUE:
            j["buy"] = "best value";
            j["values"] = rule.values;
            break;
        case SpendRule::Pick::WEIGHTED:
            j["buy"] = json::object();
            for (std::size_t t = 0; t < kTabNames.size(); ++t)
                if (rule.weights[t] > 0.0) j["buy"][kTabNames[t]] = rule.weights[t];
            break;
    }
    if (!rule.skip.empty()) j["skip"] = rule.skip;
    if (!rule.only.empty()) j["only"] = rule.only;
    return j;
}

}  // namespace

// Puts defaults in writing too, so the result shows the complete settings even where the authored
// plan left fields out.
json PlanToJson(const Plan& plan) {
    json j = {{"name", plan.name}, {"description", plan.description}, {"gameSpeed", plan.gameSpeed},
              {"tapSeconds", plan.tapSeconds}, {"lookSeconds", plan.lookSeconds}};
    j["battle"] = RuleToJson(plan.battle);
    j["factory"] = RuleToJson(plan.factory);
    // Indexed by the value of the enum, so the order must follow FactoryRule::Unlocks; reordering
    // either one alone would write the wrong word.
    const char* unlocks[] = {"never", "first", "with rows"};
    j["factory"]["unlocks"] = unlocks[static_cast<int>(plan.factory.unlocks)];
    // keepGems is dropped along with "never", as it has no effect when no gems are spent on
    // revives.
    if (!plan.revive.byVideo && !plan.revive.byGems) j["revive"] = "never";
    else j["revive"] = {{"videos", plan.revive.byVideo}, {"gems", plan.revive.byGems}, {"keepGems", plan.revive.keepGems}};
    // Both branches are made json first. As plain double and bool they would convert to double,
    // and false would be written as 0.0, which reads back as claiming at any fill.
    j["idleClaimAt"] = plan.claimsIdle ? json(plan.claimIdleAt) : json(false);
    j["luckyChest"] = plan.luckyChest;
    j["chestKeepGems"] = plan.chestKeepGems;
    const VideoHabit& v = plan.videos;
    j["videos"] = {{"fill", v.fill}, {"seconds", v.seconds}, {"doubleResult", v.doubleResult},
                   {"doubleChest", v.doubleChest}, {"fourTimesCoin", v.fourTimesCoin},
                   {"freeGemsPerVisit", v.freeGemsPerVisit}};
    return j;
}

// The first fault ends the reading, so the caller gets either the whole list or an exception.
std::vector<Plan> ReadPlans(const json& document, std::string_view source, const std::set<std::string>& rows) {
    // The braces matter: with round ones this line would declare a function.
    const JsonContext root{std::string(source)};
    OnlyFields(document, {"plans"}, root);
    std::vector<Plan> plans;
    JsonReader::ForEachRow(JsonReader::RequireArray(document, "plans", root), root.Field("plans"),
                           [&](const json& entry, const JsonContext& at) {
                               Plan plan = ReadPlan(entry, at, rows);
                               // Compares with the plans accepted so far, counted from 0. Names
                               // must be unique because the command line picks plans by name.
                               for (std::size_t i = 0; i < plans.size(); ++i)
                                   if (plans[i].name == plan.name)
                                       at.Field("name").Fail("plan " + std::to_string(i) + " has this name already");
                               plans.push_back(std::move(plan));
                           });
    // An empty array is still an array, so it gets past RequireArray and needs its own check.
    if (plans.empty()) root.Field("plans").Fail("lists no plan");
    return plans;
}

// The path doubles as the source named in messages.
std::vector<Plan> LoadPlans(const std::filesystem::path& file, const std::set<std::string>& rows) {
    return ReadPlans(engine::Json::ParseFile(file), file.string(), rows);
}

}  // namespace lab
