/*
 * Turns a parsed level document into the worlds a battle plays, checking the values on the way and
 * throwing at the first fault. Control descends one function per level, from worlds to waves to
 * turns to units, and each hands its finished record to the one above. A single Tally is passed
 * down by reference, so the enemy bounds hold across the whole document. The turns end up with
 * pointers into the caller's template vector, so that vector must not reallocate while the worlds
 * are in use.
 */
#include "game/records/LevelData.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"
#include "game/records/ConfigRanges.h"

namespace game {

namespace {

using engine::JsonContext;
using engine::JsonReader;
using json = nlohmann::json;
using Templates = std::vector<engine::Template>;

// Enemies asked for so far, against the bounds of LevelData.
struct Tally {
    // ReadWave sets this back to 0 for each wave, while the total below keeps growing through all
    // worlds.
    std::size_t wave = 0;
    std::size_t all = 0;

    // Both bounds are checked before either figure changes, and callers add to the tally before
    // they grow the turn, so a refused count allocates nothing for it. The bounds are inclusive:
    // with 9990 enemies in the wave, 10 more pass and 11 fail.
    void Add(std::size_t count, const JsonContext& where) {
        if (wave + count > LevelData::kMaxEnemiesPerWave) {
            where.Fail("the wave would hold more than " + std::to_string(LevelData::kMaxEnemiesPerWave) + " enemies");
        }
        if (all + count > LevelData::kMaxEnemies) {
            where.Fail("the worlds would hold more than " + std::to_string(LevelData::kMaxEnemies) + " enemies");
        }
        wave += count;
        all += count;
    }
};

std::string KnownNames(const Templates& templates) {
    std::string names;
    // The separator is chosen before the new name goes in, so the first name gets none; no
    // templates give an empty text.
    for (const engine::Template& t : templates) names += (names.empty() ? "" : ", ") + t.name();
    return names;
}

// Exact match, first of equal names wins. The result is the element of `templates` itself, because
// callers store its address. Fail leaves by throwing, so nothing is returned after the loop.
const engine::Template& FindTemplate(const std::string& name, const Templates& templates, const JsonContext& where) {
    for (const engine::Template& t : templates)
        if (t.name() == name) return t;
    where.Fail("no enemy template \"" + name + "\" (known: " + KnownNames(templates) + ")");
}

// Appends one unit entry to the turn, in either of its two written forms; the file's order becomes
// the spawn order.
void ReadUnit(const json& unit, const JsonContext& where, const Templates& templates, Turn& turn, Tally& tally) {
    if (unit.is_string()) {
        const engine::Template& t = FindTemplate(unit.get<std::string>(), templates, where);
        tally.Add(1, where);
        turn.listUnit.push_back(&t);
        return;
    }
    if (!unit.is_object()) {
        where.Fail("expected an enemy name or { \"enemy\": NAME, \"count\": N }, found " + JsonReader::Describe(unit));
    }
    const std::string name = JsonReader::RequireString(unit, "enemy", where);
    const engine::Template& t = FindTemplate(name, templates, where.Field("enemy"));
    // The range starts at 1, so an entry with count 0 is an error and not a silent way to leave an
    // enemy out.
    const std::int32_t count = JsonReader::RequireInt(unit, "count", where, {1, LevelData::kMaxCount});
    tally.Add(static_cast<std::size_t>(count), where.Field("count"));
    // The same pointer is repeated, one element per enemy: a count of 4 adds four equal entries.
    turn.listUnit.insert(turn.listUnit.end(), static_cast<std::size_t>(count), &t);
}

Turn ReadTurn(const json& row, const JsonContext& where, const Templates& templates, Tally& tally) {
    using ConfigRanges::kSeconds;
    JsonReader::RequireObject(row, where);
    Turn turn;
    turn.turnStartDelay = JsonReader::RequireFloat(row, "turnStartDelay", where, kSeconds);
    turn.minInterval = JsonReader::RequireFloat(row, "minInterval", where, kSeconds);
    turn.maxInterval = JsonReader::RequireFloat(row, "maxInterval", where, kSeconds);
    // Equal bounds pass and give a fixed pause. The negated form also refuses a NaN, which a plain
    // > would let through.
    if (!(turn.minInterval <= turn.maxInterval)) {
        where.Field("maxInterval")
            .Fail("must not be below minInterval (" + row["minInterval"].dump() + "), found " + row["maxInterval"].dump());
    }
    const json& units = JsonReader::RequireArray(row, "listUnit", where);
    // An empty list is accepted here, since a turn may be only a delay; ReadWave checks that the
    // wave as a whole has an enemy.
    JsonReader::ForEachRow(units, where.Field("listUnit"), [&](const json& unit, const JsonContext& at) {
        ReadUnit(unit, at, templates, turn, tally);
    });
    return turn;
}

Wave ReadWave(const json& row, const JsonContext& where, const Templates& templates, Tally& tally) {
    JsonReader::RequireObject(row, where);
    const JsonContext turnsAt = where.Field("listEnemyTurn");
    const json& turns = JsonReader::RequireArray(row, "listEnemyTurn", where);
    if (turns.empty()) turnsAt.Fail("a wave needs at least one turn");
    Wave wave;
    // Must come before the turns are read, or this wave would be charged with the enemies of the
    // one before it.
    tally.wave = 0;
    JsonReader::ForEachRow(turns, turnsAt, [&](const json& turn, const JsonContext& at) {
        wave.listEnemyTurn.push_back(ReadTurn(turn, at, templates, tally));
    });
    // The wave's progress is the share of its enemies spawned: with none it would be 0 / 0.
    if (wave.EnemyCount() == 0) turnsAt.Fail("no enemy in any turn: a wave needs at least one");
    return wave;
}

// Reads the settings first and then the waves, so a bad setting is reported ahead of a bad wave.
// Of the fields read here, loopWave alone may be missing and is then 0.
EnemyInWorld ReadWorld(const json& row, const JsonContext& where, const Templates& templates, Tally& tally) {
    using namespace ConfigRanges;
    JsonReader::RequireObject(row, where);
    EnemyInWorld world;
    world.worldID = JsonReader::RequireInt(row, "worldID", where, kAmount);
    world.worldStartDelay = JsonReader::RequireInt(row, "worldStartDelay", where, kSeconds);
    world.startCoin = JsonReader::RequireInt(row, "startCoin", where, kAmount);
    world.loopWave = JsonReader::OptionalInt(row, "loopWave", where, 0, kAmount);
    const JsonContext wavesAt = where.Field("listEnemyWave");
    const json& waves = JsonReader::RequireArray(row, "listEnemyWave", where);
    if (waves.empty()) wavesAt.Fail("a world needs at least one wave");
    JsonReader::ForEachRow(waves, wavesAt, [&](const json& wave, const JsonContext& at) {
        world.listEnemyWave.push_back(ReadWave(wave, at, templates, tally));
    });
    return world;
}

}  // namespace

// The worlds are gathered in a local vector, so a throw leaves the caller with nothing, not with
// the worlds read so far.
std::vector<EnemyInWorld> LevelData::FromJson(const json& document, std::string_view source, const Templates& templates) {
    const JsonContext where{std::string(source)};
    JsonReader::RequireObject(document, where);
    const JsonContext worldsAt = where.Field("worlds");
    const json& rows = JsonReader::RequireArray(document, "worlds", where);
    if (rows.empty()) worldsAt.Fail("no worlds: a battle plays the world it is in");
    std::vector<EnemyInWorld> worlds;
    worlds.reserve(rows.size());
    // One tally serves the document: of two worlds with 600000 enemies each, the first passes and
    // the second fails on the common bound.
    Tally tally;
    JsonReader::ForEachRow(rows, worldsAt, [&](const json& row, const JsonContext& at) {
        worlds.push_back(ReadWorld(row, at, templates, tally));
    });
    return worlds;
}

// The path doubles as the source name, so errors point at the file.
std::vector<EnemyInWorld> LevelData::LoadFile(const std::filesystem::path& path, const Templates& templates) {
    return FromJson(engine::Json::ParseFile(path), path.string(), templates);
}

}  // namespace game
