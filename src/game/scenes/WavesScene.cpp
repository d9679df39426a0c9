#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Vector.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/GameArt.h"
#include "game/combat/EnemyTemplates.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneParts.h"
#include "game/waves/EnemyGenerator.h"
#include "game/records/LevelData.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// What the camera shows around the turret at the origin: 7.2 x 12.8 world units.
constexpr float kViewHalfWidth = 3.6f;
constexpr float kViewHalfHeight = 6.4f;
// Enemies appear on a ring just outside the view, so they walk in from every side.
constexpr float kSpawnMargin = 0.6f;
constexpr int kSpawnPointCount = 16;
// A backdrop is 8.4 units high; mirrored copies above and below it fill the rest of the view. They
// tuck a pixel under it, so no seam shows where they meet.
constexpr float kBackdropHeight = 8.4f;
constexpr float kBackdropOverlap = 0.02f;

// Where props stand: towards the edges, clear of the turret's ring and of the range circle.
struct PropSpot {
    float x, y, scale;
};
constexpr std::array<PropSpot, 10> kPropSpots{{
    {-2.9f, 3.6f, 1.f},  {2.7f, 3.2f, 0.9f},   {-2.6f, -3.3f, 0.85f}, {2.9f, -3.7f, 1.f},  {-3.1f, 0.4f, 0.8f},
    {3.1f, -0.6f, 0.8f}, {-1.2f, 5.6f, 0.9f},  {1.5f, -5.7f, 0.9f},   {0.9f, 5.2f, 0.75f}, {-1.8f, -5.3f, 0.8f},
}};

engine::SpriteRenderer* Sprite(GameObject* go, const std::string& sprite, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = "Map";
    r->sortingOrder = order;
    return r;
}

GameObject* BuildMap(int world, Transform* parent) {
    const art::WorldLook look = art::WorldLookOf(world);
    GameObject* map = SceneChild(("Map " + std::to_string(world + 1)).c_str(), parent);
    Sprite(SceneChild("Ground", map->transform()), look.backdrop, 0);
    for (const float side : {1.f, -1.f}) {
        GameObject* edge = SceneChild(side > 0 ? "GroundAbove" : "GroundBelow", map->transform());
        edge->transform()->SetLocalPosition({0.f, side * (kBackdropHeight - kBackdropOverlap), 0.f});
        edge->transform()->SetLocalScale({1.02f, 1.f, 1.f});  // and a little past the view's sides
        Sprite(edge, look.backdrop, -1)->flipY = true;
    }
    // Each world turns the same spots its own way, so no two maps look alike.
    for (std::size_t i = 0; i < kPropSpots.size(); ++i) {
        const PropSpot& spot = kPropSpots[(i + static_cast<std::size_t>(world) * 3) % kPropSpots.size()];
        const float mirror = (world % 2 == 0) ? 1.f : -1.f;
        GameObject* prop = SceneChild(("Prop " + std::to_string(i + 1)).c_str(), map->transform());
        prop->transform()->SetLocalPosition({mirror * spot.x, spot.y, 0.f});
        prop->transform()->SetLocalScale({spot.scale, spot.scale, 1.f});
        // Props lower on the map stand in front of those above them.
        Sprite(prop, look.props[i % 2], 100 - static_cast<int>(spot.y * 10.f));
    }
    map->SetActive(false);
    return map;
}

// A point on the ring around the view, `t` of the way round (from the top middle, clockwise).
Vector3 RingPoint(float t) {
    const float w = 2.f * (kViewHalfWidth + kSpawnMargin);
    const float h = 2.f * (kViewHalfHeight + kSpawnMargin);
    float d = t * 2.f * (w + h) + w / 2.f;  // distance along the ring from the top-left corner
    const float x0 = -w / 2.f, y0 = h / 2.f;
    if (d < w) return {x0 + d, y0, 0.f};
    d -= w;
    if (d < h) return {-x0, y0 - d, 0.f};
    d -= h;
    if (d < w) return {-x0 - d, -y0, 0.f};
    d -= w;
    if (d < h) return {x0, -y0 + d, 0.f};
    return {x0 + (d - h), y0, 0.f};
}

}  // namespace

void BuildWaves(GameManager* gm) {
    std::vector<EnemyInWorld> worlds;
    try {
        worlds = LevelData::LoadFile(AssetsDir() / "config" / LevelData::kFileName, EnemyTemplates());
    } catch (const std::exception& e) {
        // No battle can be played without its worlds: say what is wrong and stop. The game manager
        // does not start either: on the way out it would save the values it never loaded over the
        // player's saved progress.
        engine::Debug::LogError(e.what());
        engine::Application::Quit(1);
        gm->SetEnabled(false);
    }

    Transform* maps = engine::CreateGameObject("Maps")->transform();
    for (int i = 0; i < static_cast<int>(worlds.size()); ++i) gm->mapList.emplace_back(BuildMap(i, maps));

    GameObject* generatorGo = engine::CreateGameObject("EnemyGenerator");
    Transform* spawnPoints = SceneChild("SpawnPoints", generatorGo->transform())->transform();
    for (int i = 0; i < kSpawnPointCount; ++i) {
        SceneChild(("SpawnPoint " + std::to_string(i + 1)).c_str(), spawnPoints)
            ->transform()
            ->SetPosition(RingPoint(static_cast<float>(i) / kSpawnPointCount));
    }
    auto* generator = generatorGo->AddComponent<EnemyGenerator>();
    generator->levelData = std::move(worlds);
    gm->enemyGenerator = generator;
}

nlohmann::ordered_json DumpCurrentWave() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->enemyGenerator) return nullptr;
    return gm->enemyGenerator->currentWave;
}

nlohmann::ordered_json DumpCurrentTurnInWave() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->enemyGenerator) return nullptr;
    return gm->enemyGenerator->currentTurnInWave;
}

}  // namespace game
