#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {
constexpr float kEnemyAttackRange = 0.9f;
}

void BuildEnemies(GameManager* gm) { gm->enemyAttackRange = kEnemyAttackRange; }

nlohmann::ordered_json DumpEnemiesAlive() { return nullptr; }

}  // namespace game
