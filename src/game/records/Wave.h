#pragma once
#include <cstddef>
#include <vector>

#include "game/records/Turn.h"

namespace game {

// A numbered wave: its turns, played in order.
struct Wave {
    std::vector<Turn> listEnemyTurn;

    // The enemies of all its turns: what the wave's progress counts against.
    std::size_t EnemyCount() const {
        std::size_t n = 0;
        for (const Turn& turn : listEnemyTurn) n += turn.listUnit.size();
        return n;
    }
};

}  // namespace game
