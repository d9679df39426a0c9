#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/JsonContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/records/EnemyInWorld.h"

namespace game {

// An authoring tool: reads a world description from a JSON file into a world record on its first
// frame. The file's layout:
//
//   { "WorldsConfig": {
//       "World2": { "worldStartDelay": 3, "startCoin": 50, "loopWave": 0 },
//       "World1": { "listEnemyWave": [
//           { "listEnemyTurn": [
//               { "listUnit": [2, "0", 1], "minInterval": 0.5, "maxInterval": 1.5, "turnStartDelay": 2 } ] } ] } } }
//
// The settings come from "World2" and the waves from "World1". Element i of a turn's listUnit is
// how many enemies of template i of enemyList the turn spawns, as a number or a string of digits;
// a turn spawns all of the first template, then all of the second, and so on. A missing key reads
// as 0 and a missing array as an empty one.
//
// A bad count, a count above LevelData::kMaxCount, one that takes its wave or the world past the
// bounds of LevelData, a positive count for a position enemyList does not have, or a setting or
// a time outside the ranges of LevelData (seconds 0 to 3600, a maxInterval below its
// minInterval, negative coin) stops the reading with an error naming the file and the field; the
// waves read before it stay in mWorld. A file that cannot be read stops the tool alone. The log
// gets one line for the file: what it read (waves, turns, enemies).
class JsonParse : public engine::Component {
public:
    std::string fileName = "Assets/Resources/Configs/GameConfig.json";  // relative to the authoring project
    EnemyInWorld mWorld;
    std::vector<const engine::Template*> enemyList;  // the template for each position of a turn's counts

    void Start() override;

    // Writing the world back as a configuration record is left to the editor.
    void CreateWorldConfig() {}

    // The reading Start does, from a parsed document; throws engine::JsonError on a fault (the
    // waves read before it stay in mWorld). For tools and tests.
    void ReadWorld(const nlohmann::json& document, std::string_view source);

private:
    Turn ReadTurn(const nlohmann::json& turn, const engine::JsonContext& where);

    std::size_t waveEnemies_ = 0;  // enemies of the wave being read
    std::size_t allEnemies_ = 0;   // and of the world
};

}  // namespace game
