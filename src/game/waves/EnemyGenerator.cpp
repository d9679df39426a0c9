#include "game/waves/EnemyGenerator.h"

#include "game/core/GameManager.h"

namespace game {

void EnemyGenerator::InitLevel() {
    if (GameManager* gm = GameManager::instance) currentWorld = gm->currentWorld;
    currentTurnInWave = 0;
    currentWave = 0;
    StopAllCoroutines();
}

}  // namespace game
