/*
 * Reads the list of enemy types from JSON and refuses a document with a missing or impossible
 * figure. LoadFile parses the file and passes it to FromJson, which checks the list and reads it
 * row by row through ReadEnemy. A context travels along, so that an error names the source, the
 * row and the field.
 */
#include "game/waves/EnemyConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;

// Figures an enemy cannot work with: a type with no hit points, or one that never attacks again
// after its first strike (the interval is 1 / atkSpeed), is a broken record, not a design.
float AtLeastZero(const nlohmann::json& row, const char* field, const JsonContext& where) {
    const float v = JsonReader::RequireFloat(row, field, where);
    // The comparison is negated so that a value that is not a number is refused as well, which v <
    // 0 would let through.
    if (!(v >= 0.f)) where.Field(field).Fail("must not be negative, found " + row[field].dump());
    return v;
}

float AboveZero(const nlohmann::json& row, const char* field, const JsonContext& where) {
    const float v = JsonReader::RequireFloat(row, field, where);
    // Zero fails here, unlike in AtLeastZero: an atkSpeed of 2 gives an interval of 0.5, while 0
    // would give no finite one.
    if (!(v > 0.f)) where.Field(field).Fail("must be greater than 0, found " + row[field].dump());
    return v;
}

// The match is exact, so "melee" is refused. Nothing is returned after the last check: the
// function relies on Fail not coming back.
AttackType ReadAttackType(const nlohmann::json& row, const JsonContext& where) {
    const std::string text = JsonReader::RequireString(row, "atkType", where);
    if (text == "MELEE") return AttackType::MELEE;
    if (text == "RANGE") return AttackType::RANGE;
    where.Field("atkType").Fail("expected \"MELEE\" or \"RANGE\", found \"" + text + "\"");
}

Enemy ReadEnemy(const nlohmann::json& row, const JsonContext& where) {
    JsonReader::RequireObject(row, where);
    Enemy e;
    e.enemyName = JsonReader::RequireString(row, "enemyName", where);
    e.atkType = ReadAttackType(row, where);
    e.atk = AtLeastZero(row, "atk", where);
    e.hp = AboveZero(row, "hp", where);
    e.moveSpeed = AtLeastZero(row, "moveSpeed", where);
    e.atkSpeed = AboveZero(row, "atkSpeed", where);
    e.atkRange = AtLeastZero(row, "atkRange", where);
    e.baseKillCoin = JsonReader::RequireInt(row, "baseKillCoin", where);
    // Checked in place because AtLeastZero reads a float and this amount is a whole number.
    if (e.baseKillCoin < 0) where.Field("baseKillCoin").Fail("must not be negative, found " + row["baseKillCoin"].dump());
    e.killGold = JsonReader::RequireInt(row, "killGold", where);
    e.killGoldRate = JsonReader::RequireFloat(row, "killGoldRate", where);
    return e;
}

}  // namespace

EnemyConfig EnemyConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    const JsonContext at = where.Field("enemyList");
    const nlohmann::json& array = JsonReader::RequireArray(document, "enemyList", where);
    if (array.empty()) at.Fail("no enemy types: every enemy template names one by its position");

    EnemyConfig config;
    config.enemyList.reserve(array.size());
    // Rows are appended in file order, and that order is part of the data: enemy templates refer
    // to a type by its position, so a row inserted in the middle shifts the types after it.
    JsonReader::ForEachRow(array, at, [&config](const nlohmann::json& row, const JsonContext& rowAt) {
        config.enemyList.push_back(ReadEnemy(row, rowAt));
    });
    return config;
}

EnemyConfig EnemyConfig::LoadFile(const std::filesystem::path& path) {
    return FromJson(engine::Json::ParseFile(path), path.string());
}

}  // namespace game
