#include <cstdint>

#include "engine/physics/Physics2D.h"
#include "game/combat/CombatCrowd.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {
// Melee enemies stop where they reach the turret: its base plate (0.64 units from its centre) plus
// about half an enemy's body.
constexpr float kEnemyAttackRange = 0.95f;
}  // namespace

void BuildEnemies(GameManager* gm) {
    gm->enemyAttackRange = kEnemyAttackRange;
    EnemyTemplates();  // built now, not at the first spawn
    // Enemies crowd together and around the turret: no rule needs those contacts.
    engine::Physics2D::IgnoreLayerCollision(CombatLayers::Enemy, CombatLayers::Enemy);
    engine::Physics2D::IgnoreLayerCollision(CombatLayers::Enemy, CombatLayers::Turret);
}

void BuildCrowd(GameManager* gm) {
    gm->crowd = engine::CreateGameObject("CombatCrowd")->AddComponent<CombatCrowd>();
}

// Enemies of the battle still fighting: listed, not destroyed and not dying.
nlohmann::ordered_json DumpEnemiesAlive() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    std::int32_t alive = 0;
    for (const auto& enemy : gm->enemyList) {
        if (!enemy || enemy->IsDestroying()) continue;
        const EnemyController* c = enemy->GetComponent<EnemyController>();
        if (c && c->currentState() != EnemyController::STATE::DIE) ++alive;
    }
    return alive;
}

}  // namespace game
