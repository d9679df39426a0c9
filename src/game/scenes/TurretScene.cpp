#include "engine/core/Engine.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

void BuildTurret(GameManager* gm) {
    engine::GameObject* turretGo = engine::CreateGameObject("Turret");
    gm->turretController = turretGo->AddComponent<TurretController>();
}

nlohmann::ordered_json DumpTurret() { return nullptr; }

}  // namespace game
