#include "game/records/JsonParse.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "engine/log/Debug.h"
#include "game/records/ConfigRanges.h"
#include "game/records/LevelData.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;
using json = nlohmann::json;

// The text of a count as written: a string as it stands, a number in its plain form (a whole
// number written as 2.0 reads "2").
std::string CountText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<std::int64_t>(d));
    }
    return value.dump();
}

// A count of enemies: digits only, within a 32-bit integer.
std::int32_t ParseCount(const std::string& text, const json& value, const JsonContext& where) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t count = 0;
    bool ok = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        count = count * 10 + (c - '0');
        if (count > kMax) {
            ok = false;
            break;
        }
    }
    if (!ok) where.Fail("expected a whole number of enemies, found " + JsonReader::Describe(value));
    return static_cast<std::int32_t>(count);
}

// An object member that may be missing; when present it must be of the kind asked for.
const json* Member(const json& object, const char* field, const JsonContext& where) {
    return JsonReader::FindField(object, field, where);
}

// Seconds that may be missing (0), within the battle's own bounds when present.
float OptionalSeconds(const json& object, const char* field, const JsonContext& where) {
    const float seconds = JsonReader::OptionalFloat(object, field, where, 0.f);
    if (Member(object, field, where)) JsonReader::CheckRange(seconds, object, field, where, ConfigRanges::kSeconds);
    return seconds;
}

}  // namespace

void JsonParse::Start() {
    try {
        ReadWorld(engine::Json::ParseFile(fileName), fileName);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    // One line for the file, whatever it holds (a world of ten thousand enemies is one line too).
    std::size_t turns = 0;
    for (const Wave& wave : mWorld.listEnemyWave) turns += wave.listEnemyTurn.size();
    engine::Debug::Log("[JsonParse] {}: {} waves, {} turns, {} enemies", fileName, mWorld.listEnemyWave.size(), turns,
                       allEnemies_);
}

void JsonParse::ReadWorld(const json& document, std::string_view source) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    const json* worlds = Member(document, "WorldsConfig", where);
    if (!worlds) return;
    const JsonContext worldsAt = where.Field("WorldsConfig");
    JsonReader::RequireObject(*worlds, worldsAt);

    if (const json* settings = Member(*worlds, "World2", worldsAt)) {
        const JsonContext at = worldsAt.Field("World2");
        JsonReader::RequireObject(*settings, at);
        // The ranges of the battle's own level data.
        mWorld.worldStartDelay = JsonReader::OptionalInt(*settings, "worldStartDelay", at, 0, ConfigRanges::kSeconds);
        mWorld.startCoin = JsonReader::OptionalInt(*settings, "startCoin", at, 0, ConfigRanges::kAmount);
        mWorld.loopWave = JsonReader::OptionalInt(*settings, "loopWave", at, 0, ConfigRanges::kAmount);
    }

    const json* wavesWorld = Member(*worlds, "World1", worldsAt);
    if (!wavesWorld) return;
    const JsonContext wavesWorldAt = worldsAt.Field("World1");
    JsonReader::RequireObject(*wavesWorld, wavesWorldAt);
    const json* waves = Member(*wavesWorld, "listEnemyWave", wavesWorldAt);
    if (!waves) return;
    // A wave joins the world once all its turns are read, so a fault keeps the waves before it.
    JsonReader::ForEachRow(*waves, wavesWorldAt.Field("listEnemyWave"), [this](const json& w, const JsonContext& at) {
        JsonReader::RequireObject(w, at);
        Wave wave;
        waveEnemies_ = 0;
        if (const json* turns = Member(w, "listEnemyTurn", at)) {
            JsonReader::ForEachRow(*turns, at.Field("listEnemyTurn"), [this, &wave](const json& t, const JsonContext& tAt) {
                wave.listEnemyTurn.push_back(ReadTurn(t, tAt));
            });
        }
        mWorld.listEnemyWave.push_back(std::move(wave));
    });
}

Turn JsonParse::ReadTurn(const json& t, const JsonContext& where) {
    JsonReader::RequireObject(t, where);
    Turn turn;
    turn.minInterval = OptionalSeconds(t, "minInterval", where);
    turn.maxInterval = OptionalSeconds(t, "maxInterval", where);
    turn.turnStartDelay = OptionalSeconds(t, "turnStartDelay", where);
    if (!(turn.minInterval <= turn.maxInterval)) {
        where.Field("maxInterval")
            .Fail("must not be below minInterval (" + std::to_string(turn.minInterval) + "), found " +
                  std::to_string(turn.maxInterval));
    }

    const json* units = Member(t, "listUnit", where);
    if (!units) return turn;
    const JsonContext unitsAt = where.Field("listUnit");
    JsonReader::RequireArray(*units, unitsAt);
    for (const json& count : *units) turn.listUnitRow.push_back(CountText(count));
    for (std::size_t i = 0; i < turn.listUnitRow.size(); ++i) {
        const std::string& text = turn.listUnitRow[i];
        const std::int32_t count = ParseCount(text, (*units)[i], unitsAt.Row(i));
        // The same bounds as the battle's own level data: no count makes the tool allocate
        // without bound.
        if (count > LevelData::kMaxCount) {
            unitsAt.Row(i).Fail("must be at most " + std::to_string(LevelData::kMaxCount) + ", found " + text);
        }
        if (waveEnemies_ + static_cast<std::size_t>(count) > LevelData::kMaxEnemiesPerWave) {
            unitsAt.Row(i).Fail("the wave would hold more than " + std::to_string(LevelData::kMaxEnemiesPerWave) +
                                " enemies");
        }
        if (allEnemies_ + static_cast<std::size_t>(count) > LevelData::kMaxEnemies) {
            unitsAt.Row(i).Fail("the world would hold more than " + std::to_string(LevelData::kMaxEnemies) + " enemies");
        }
        if (count > 0 && i >= enemyList.size()) {
            unitsAt.Row(i).Fail(text + " enemies of the template at position " + std::to_string(i) +
                                ", but enemyList holds " + std::to_string(enemyList.size()) + " templates");
        }
        waveEnemies_ += static_cast<std::size_t>(count);
        allEnemies_ += static_cast<std::size_t>(count);
        turn.listUnit.insert(turn.listUnit.end(), static_cast<std::size_t>(count), enemyList[i]);
    }
    return turn;
}

}  // namespace game
