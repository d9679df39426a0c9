#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {
constexpr int kAllyCount = 8;  // allies placed around the turret: the most a player can have
constexpr float kAllyOrbitRadius = 1.6f;
}  // namespace

void BuildAllies(GameManager* gm) {
    auto* allies = engine::CreateGameObject("Allies")->AddComponent<FireballManager>();
    for (int i = 0; i < kAllyCount; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kAllyCount;
        engine::GameObject* ally = SceneChild(("Fireball " + std::to_string(i + 1)).c_str(), allies->transform());
        ally->transform()->SetPosition({kAllyOrbitRadius * std::cos(a), kAllyOrbitRadius * std::sin(a), 0.f});
        auto* sprite = ally->AddComponent<engine::SpriteRenderer>();
        sprite->visible = false;
        auto* collider = ally->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(0.2f);
        collider->SetEnabled(false);
        allies->fireBallList.emplace_back(ally->AddComponent<Fireball>());
    }
    gm->fireBallManager = allies;
}

}  // namespace game
