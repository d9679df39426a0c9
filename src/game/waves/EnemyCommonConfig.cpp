/*
 * Reads the growth figures that all enemies share, from a JSON object into a plain record.
 * LoadFile parses the file and hands it to FromJson, with the path as the source name that error
 * messages carry. Each field is required and is checked as it is read.
 */
#include "game/waves/EnemyCommonConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;

// Growth only grows: a negative step would take attack or hit points below zero in later waves.
template <class T, class Read>
T NotNegative(const nlohmann::json& document, const char* field, const JsonContext& where, Read read) {
    // The read goes first: it makes sure the field exists, so document[field] in the message below
    // is valid.
    const T v = read(document, field, where);
    // Written as a negated test so that a float that is not a number fails too; zero passes and
    // means no growth.
    if (!(v >= T{})) where.Field(field).Fail("must not be negative, found " + document[field].dump());
    return v;
}

}  // namespace

EnemyCommonConfig EnemyCommonConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    EnemyCommonConfig c;
    c.waveUpAtk = NotNegative<float>(document, "waveUpAtk", where, JsonReader::RequireFloat);
    c.waveUpHP = NotNegative<float>(document, "waveUpHP", where, JsonReader::RequireFloat);
    c.waveCountForUpCoin = NotNegative<std::int32_t>(document, "waveCountForUpCoin", where, JsonReader::RequireInt);
    c.waveUpCoin = NotNegative<std::int32_t>(document, "waveUpCoin", where, JsonReader::RequireInt);
    return c;
}

EnemyCommonConfig EnemyCommonConfig::LoadFile(const std::filesystem::path& path) {
    return FromJson(engine::Json::ParseFile(path), path.string());
}

}  // namespace game
