#pragma once
#include <cstdint>
#include <vector>

#include "game/records/Wave.h"

namespace game {

// A world: its waves in play order (the last one ends the world) and its settings.
struct EnemyInWorld {
    std::vector<Wave> listEnemyWave;
    std::int32_t worldStartDelay = 0;  // seconds, waited again before every turn of the first wave
    std::int32_t startCoin = 0;        // battle coin at the start of a battle in this world
    std::int32_t loopWave = 0;         // carried by world files; nothing reads it
    std::int32_t worldID = 0;          // the number the result screen shows
};

}  // namespace game
