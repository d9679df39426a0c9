#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

namespace {
constexpr int kMapCount = 10;  // backdrops, one per world (at least the configured worlds)
constexpr int kSpawnPointCount = 8;
// Spawn points on an ellipse just inside the edge of the portrait map.
constexpr float kSpawnHalfWidth = 3.2f;
constexpr float kSpawnHalfHeight = 5.4f;
}  // namespace

void BuildWaves(GameManager* gm) {
    engine::Transform* maps = engine::CreateGameObject("Maps")->transform();
    for (int i = 0; i < kMapCount; ++i) {
        engine::GameObject* map = SceneChild(("Map " + std::to_string(i + 1)).c_str(), maps);
        map->SetActive(false);
        gm->mapList.emplace_back(map);
    }

    engine::GameObject* generatorGo = engine::CreateGameObject("EnemyGenerator");
    engine::Transform* spawnPoints = SceneChild("SpawnPoints", generatorGo->transform())->transform();
    for (int i = 0; i < kSpawnPointCount; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kSpawnPointCount;
        SceneChild(("SpawnPoint " + std::to_string(i + 1)).c_str(), spawnPoints)
            ->transform()
            ->SetPosition({kSpawnHalfWidth * std::cos(a), kSpawnHalfHeight * std::sin(a), 0.f});
    }
    gm->enemyGenerator = generatorGo->AddComponent<EnemyGenerator>();
}

nlohmann::ordered_json DumpCurrentWave() { return nullptr; }
nlohmann::ordered_json DumpCurrentTurnInWave() { return nullptr; }

}  // namespace game
