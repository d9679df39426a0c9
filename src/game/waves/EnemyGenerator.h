#pragma once
#include "engine/scene/Component.h"

namespace game {

// Plays the current world's waves, turn by turn.
class EnemyGenerator : public engine::Component {
public:
    int currentTurnInWave = 0;
    int currentWave = 0;
    int currentWorld = 0;

    // Starts the battle's waves for the game manager's world. The waves themselves come with the
    // world records.
    void InitLevel();
};

}  // namespace game
