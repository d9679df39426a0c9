#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {
engine::ParticleSystem* OneShotEffect(const char* name, engine::Transform* parent) {
    auto* fx = SceneChild(name, parent)->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.3f;
    fx->emissionRate = 0.f;
    fx->bursts = {{0.f, 16}};
    fx->startLifetime = {0.25f, 0.45f};
    fx->simulationSpace = engine::ParticleSystem::Space::World;
    return fx;
}
}  // namespace

void BuildRewards(GameManager* gm) {
    engine::Transform* effects = engine::CreateGameObject("Effects")->transform();
    gm->clickFx = OneShotEffect("ClickFx", effects);
    gm->upgradeTurretFx = OneShotEffect("UpgradeTurretFx", effects);
    gm->gemsFx = OneShotEffect("GemsFx", effects);
    gm->getCoinVfx = SceneChild("CoinVfx", effects)->AddComponent<GetCoinVfx>();
}

}  // namespace game
