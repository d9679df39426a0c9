/*
 * Reads the wave growth figures from a JSON file, checking each against its range before the
 * record is returned.
 */
#include "game/records/EnemyCommonConfig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "game/records/ConfigRanges.h"

namespace game {

using engine::JsonContext;
using engine::JsonReader;

EnemyCommonConfig EnemyCommonConfig::FromJson(const nlohmann::json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    // Growth only grows: a negative step would take attack or hit points below zero in later waves.
    using namespace ConfigRanges;
    EnemyCommonConfig c;
    // Zero is accepted and means no growth. A step of 0.1 gives 1 + 0.1 * 5 = 1.5 times the attack
    // at w = 5.
    c.waveUpAtk = JsonReader::RequireFloat(document, "waveUpAtk", where, kFigure);
    c.waveUpHP = JsonReader::RequireFloat(document, "waveUpHP", where, kFigure);
    // May be 0, which stands for never, so code dividing by it has to test for 0 first.
    c.waveCountForUpCoin = JsonReader::RequireInt(document, "waveCountForUpCoin", where, kAmount);
    c.waveUpCoin = JsonReader::RequireInt(document, "waveUpCoin", where, kAmount);
    return c;
}

EnemyCommonConfig EnemyCommonConfig::LoadFile(const std::filesystem::path& path) {
    // The path doubles as the source name, so an error tells which file is at fault.
    return FromJson(engine::Json::ParseFile(path), path.string());
}

}  // namespace game
