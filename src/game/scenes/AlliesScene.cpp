#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {

constexpr float kAllyOrbitRadius = 1.6f;  // just outside the ring where melee enemies stand
constexpr float kAllyScale = 0.9f;
constexpr float kAllyRadius = 0.2f;  // world units
constexpr float kAllyHitFxLifetime = 0.3f;  // seconds of game time

// The most allies the orbit has room for, whatever the configuration asks.
constexpr int kMaxAllies = 16;

// As many allies as the ally count is meant to reach (the ceiling configured for its row), within
// the room on the orbit: the number of objects never comes from an unbounded configured value.
int AllyCount(const GameManager* gm) {
    const ConfigManager* config = gm->configManager.get();
    if (!config || !config->turretConfig || config->turretConfig->SATELLITE.empty()) return 0;
    const double wanted = config->turretConfig->SATELLITE[0].maxValue;
    const int count = std::clamp(engine::RoundToInt(wanted), 0, kMaxAllies);
    if (count < engine::RoundToInt(wanted)) {
        engine::Debug::LogWarning("[FireballManager] the ally row's maxValue {} asks for more allies than the orbit "
                                  "holds; {} are built",
                                  wanted, count);
    }
    return count;
}

// Removes its object a while after it was made.
class RemoveAfter : public engine::Component {
public:
    float seconds = 0.3f;

    // Started as the object is made, so the wait begins with it.
    void Awake() override { StartCoroutine(RemoveIE(seconds)); }

private:
    engine::Routine RemoveIE(float wait) {
        co_await engine::WaitForSeconds(wait);
        engine::Destroy(gameObject());
    }
};

// A spark where an ally touched an enemy that lives on; made directly and gone by itself.
const engine::Template& AllyHitFx() {
    static const engine::Template fx("AllyHitFx", [] {
        engine::GameObject* go = engine::CreateGameObject("AllyHitFx");
        auto* sparks = go->AddComponent<engine::ParticleSystem>();
        sparks->playOnAwake = true;
        sparks->looping = false;
        sparks->duration = 0.15f;
        sparks->emissionRate = 0.f;
        sparks->bursts = {{0.f, 8}};
        sparks->startLifetime = {0.15f, 0.25f};
        sparks->startSpeed = {1.f, 2.5f};
        sparks->startSize = {0.05f, 0.1f};
        sparks->startColor = engine::Color::FromHexRGB(0x9ff6ff);
        sparks->sprite = "particle_spark";
        sparks->sortingLayerName = "Effect";
        sparks->sortingOrder = 12;
        sparks->simulationSpace = engine::ParticleSystem::Space::World;
        go->AddComponent<RemoveAfter>()->seconds = kAllyHitFxLifetime;
        return go;
    });
    return fx;
}

}  // namespace

void BuildAllies(GameManager* gm) {
    auto* allies = engine::CreateGameObject("Allies")->AddComponent<FireballManager>();
    engine::GameObject* turret = gm->turretController ? gm->turretController->gameObject() : nullptr;
    const engine::Vector3 centre = turret ? turret->transform()->position() : engine::Vector3{};
    const int count = AllyCount(gm);
    for (int i = 0; i < count; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        engine::GameObject* ally = SceneChild(("Fireball " + std::to_string(i + 1)).c_str(), allies->transform());
        ally->layer = CombatLayers::Ally;
        ally->transform()->SetPosition(centre + engine::Vector3{kAllyOrbitRadius * std::cos(a),
                                                                kAllyOrbitRadius * std::sin(a), 0.f});
        ally->transform()->SetLocalScale({kAllyScale, kAllyScale, 1.f});
        auto* sprite = ally->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "ally_orb";
        sprite->sortingLayerName = "Unit";
        sprite->sortingOrder = 5;
        sprite->visible = false;
        auto* collider = ally->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(kAllyRadius / kAllyScale);
        collider->SetEnabled(false);
        auto* ball = ally->AddComponent<Fireball>();
        ball->target = turret;
        ball->projectileFx = &AllyHitFx();
        allies->fireBallList.emplace_back(ball);
    }
    gm->fireBallManager = allies;
}

}  // namespace game
