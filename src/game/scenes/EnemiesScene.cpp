#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {
constexpr float kEnemyAttackRange = 0.9f;
}

void BuildEnemies(GameManager* gm) { gm->enemyAttackRange = kEnemyAttackRange; }

}  // namespace game
