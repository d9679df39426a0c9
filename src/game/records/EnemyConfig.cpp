/*
 * Turns the enemy file into a list of checked enemy types. LoadFile parses the file and passes the
 * document to FromJson, which checks its outer shape and then reads the rows one after another
 * through ReadEnemy. The context handed down at each step lets an error name the file, the row and
 * the field. A fault ends the whole load, so no partly filled list is returned.
 */
#include "game/records/EnemyConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "game/records/ConfigRanges.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;

// The match is exact and case-sensitive: "melee" is refused, not taken as a default.
AttackType ReadAttackType(const nlohmann::json& row, const JsonContext& where) {
    const std::string text = JsonReader::RequireString(row, "atkType", where);
    if (text == "MELEE") return AttackType::MELEE;
    if (text == "RANGE") return AttackType::RANGE;
    where.Field("atkType").Fail("expected \"MELEE\" or \"RANGE\", found \"" + text + "\"");
}

// A type with no hit points, no attack or no walk, or one that never strikes again after its first
// strike (the interval is 1 / atkSpeed), is a broken record, not a design.
Enemy ReadEnemy(const nlohmann::json& row, const JsonContext& where) {
    using namespace ConfigRanges;
    JsonReader::RequireObject(row, where);
    Enemy e;
    e.enemyName = JsonReader::RequireString(row, "enemyName", where);
    e.atkType = ReadAttackType(row, where);
    e.atk = JsonReader::RequireFloat(row, "atk", where, kPositiveFigure);
    e.hp = JsonReader::RequireFloat(row, "hp", where, kPositiveFigure);
    e.moveSpeed = JsonReader::RequireFloat(row, "moveSpeed", where, kPositiveFigure);
    // Must be above 0 because the strike interval divides by it: 0.5 gives one strike every 2
    // seconds.
    e.atkSpeed = JsonReader::RequireFloat(row, "atkSpeed", where, kPositiveFigure);
    // Unlike the four figures above, the range may be 0.
    e.atkRange = JsonReader::RequireFloat(row, "atkRange", where, kFigure);
    e.baseKillCoin = JsonReader::RequireInt(row, "baseKillCoin", where, kAmount);
    e.killGold = JsonReader::RequireInt(row, "killGold", where, kAmount);
    e.killGoldRate = JsonReader::RequireFloat(row, "killGoldRate", where, kFigure);
    return e;
}

}  // namespace

EnemyConfig EnemyConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    // Names the list in errors, both for an empty array and for the rows below.
    const JsonContext at = where.Field("enemyList");
    const nlohmann::json& array = JsonReader::RequireArray(document, "enemyList", where);
    if (array.empty()) at.Fail("no enemy types: every enemy template names one by its position");

    EnemyConfig config;
    config.enemyList.reserve(array.size());
    JsonReader::ForEachRow(array, at, [&config](const nlohmann::json& row, const JsonContext& rowAt) {
        // Appended in file order, which has to stay: enemy templates refer to a type by its
        // position, so sorting or dropping rows would give them another enemy.
        config.enemyList.push_back(ReadEnemy(row, rowAt));
    });
    return config;
}

EnemyConfig EnemyConfig::LoadFile(const std::filesystem::path& path) {
    return FromJson(engine::Json::ParseFile(path), path.string());
}

}  // namespace game
