#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Template.h"
#include "game/records/EnemyInWorld.h"

namespace game {

// The worlds of the battle scene, authored in assets/config/level_data.json:
//
//   { "worlds": [
//       { "worldID": 1, "worldStartDelay": 3, "startCoin": 0, "loopWave": 0,
//         "listEnemyWave": [
//           { "listEnemyTurn": [
//               { "turnStartDelay": 2, "minInterval": 1.2, "maxInterval": 2,
//                 "listUnit": [ { "enemy": "Walker", "count": 4 }, "Runner", "Walker" ] } ] } ] } ] }
//
// A unit is the name of an enemy template, or { "enemy": NAME, "count": N } for N of them in a
// row; the turn spawns them in the order written.
class LevelData {
public:
    static constexpr const char* kFileName = "level_data.json";
    // Bounds on the enemies a file can ask for, so that no number in it makes the game allocate
    // without bound: one unit entry, one wave, all worlds together.
    static constexpr std::int32_t kMaxCount = 1000;
    static constexpr std::size_t kMaxEnemiesPerWave = 10000;
    static constexpr std::size_t kMaxEnemies = 1000000;

    // Reads and checks the worlds; enemy names resolve to elements of `templates`, which must
    // outlive the worlds. Throws engine::JsonError naming `source`, the row and the field of the
    // first fault: no worlds, a world without waves, a wave without turns or without any enemy,
    // an unknown enemy, a count below 1 or above kMaxCount, more enemies than the bounds above,
    // minInterval above maxInterval, a delay or interval below 0 or above an hour, a negative
    // world id, loop wave or start coin.
    static std::vector<EnemyInWorld> FromJson(const nlohmann::json& document, std::string_view source,
                                              const std::vector<engine::Template>& templates);
    static std::vector<EnemyInWorld> LoadFile(const std::filesystem::path& path,
                                              const std::vector<engine::Template>& templates);
};

}  // namespace game
