#include "game/scenes/GameScene.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <numbers>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/DumpRegistry.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/LocalizationManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"
#include "game/progression/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/settings/AudioManager.h"
#include "game/settings/SettingView.h"
#include "game/settings/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/TWUpView.h"
#include "game/ui/UIManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Scene data.
constexpr int kMapCount = 10;          // backdrops, one per world (at least the configured worlds)
constexpr int kAllyCount = 8;          // allies placed around the turret: the most a player can have
constexpr float kAllyOrbitRadius = 1.6f;
constexpr float kEnemyAttackRange = 0.9f;
constexpr int kSpawnPointCount = 8;
// Spawn points on an ellipse just inside the edge of the portrait map.
constexpr float kSpawnHalfWidth = 3.2f;
constexpr float kSpawnHalfHeight = 5.4f;

GameObject* Child(const char* name, Transform* parent) { return engine::CreateGameObject(name, parent); }

engine::ParticleSystem* OneShotEffect(const char* name, Transform* parent) {
    auto* fx = Child(name, parent)->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.3f;
    fx->emissionRate = 0.f;
    fx->bursts = {{0.f, 16}};
    fx->startLifetime = {0.25f, 0.45f};
    fx->simulationSpace = engine::ParticleSystem::Space::World;
    return fx;
}

// A full-screen panel of the canvas carrying a view. Views start hidden; the start-up shows the
// ones a player sees first.
template <class View>
View* Panel(const char* name, Transform* canvas) {
    GameObject* go = Child(name, canvas);
    engine::ui::RectTransform::Of(go)->Stretch();
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    group->SetVisible(false);
    auto* view = go->AddComponent<View>();
    view->canvasGroup = group;
    return view;
}

void BuildViews(GameManager* gm) {
    GameObject* canvasGo = engine::CreateGameObject("Canvas");
    engine::ui::RectTransform::Of(canvasGo);
    canvasGo->AddComponent<engine::ui::Canvas>();
    canvasGo->AddComponent<engine::ui::GraphicRaycaster>();
    Transform* canvas = canvasGo->transform();

    auto* ui = engine::CreateGameObject("UIManager")->AddComponent<UIManager>();
    ui->gameView = Panel<GameView>("GameView", canvas);
    ui->gameView->mainBoard = Child("MainBoard", ui->gameView->transform())->AddComponent<MainBoard>();
    ui->gameView->settingBtn = Child("SettingBtn", ui->gameView->transform());
    ui->homeView = Panel<HomeView>("HomeView", canvas);
    ui->homeTab = Panel<BottomHomeTab>("BottomHomeTab", canvas);
    ui->twUpView = Panel<TWUpView>("TWUpView", canvas);
    ui->factoryView = Panel<FactoryView>("FactoryView", canvas);
    ui->storeView = Panel<StoreView>("StoreView", canvas);
    ui->resultView = Panel<ResultView>("ResultView", canvas);
    ui->retriveView = Panel<RetriveView>("RetriveView", canvas);
    ui->rewardView = Panel<RewardView>("RewardView", canvas);
    ui->settingView = Panel<SettingView>("SettingView", canvas);
    ui->tutView = Panel<TutView>("TutView", canvas);
    ui->notiView = Panel<NotifyView>("NotifyView", canvas);
    gm->uiManager = ui;
}

void BuildAudio() {
    GameObject* audioGo = engine::CreateGameObject("AudioManager");
    auto* audio = audioGo->AddComponent<AudioManager>();
    auto source = [audioGo](const char* name, const char* clip) {
        auto* s = Child(name, audioGo->transform())->AddComponent<engine::AudioSource>();
        s->clip = clip;
        return s;
    };
    audio->turretShotSfx = source("TurretShot", "shot");
    audio->enemyDeathSfx = source("EnemyDeath", "explosion");
    audio->enemyAppearSfx = source("EnemyAppear", "spawn");
    audio->btnClickSfx = source("ButtonClick", "click");
    audio->upgradeSfx = source("Upgrade", "upgrade");
    audio->gameOverSfx = source("GameOver", "defeat");
    audio->goldRWSfx = source("GoldReward", "victory");
    audio->tickSfx = source("Tick", "tick");
    audio->rwPopupSfx = source("RewardPopup", "popup");
    audio->flyingCoinSfx = source("FlyingCoin", "coin");
    audio->swordAtkSfx = source("SwordAttack", "swing");
    audio->backgroundMusic = source("BackgroundMusic", "music");
    audio->backgroundMusic->loop = true;
    audio->backgroundMusic->playOnAwake = true;
    audio->soundList = {audio->turretShotSfx, audio->enemyDeathSfx, audio->enemyAppearSfx, audio->btnClickSfx,
                        audio->upgradeSfx,    audio->gameOverSfx,   audio->goldRWSfx,      audio->tickSfx,
                        audio->rwPopupSfx,    audio->flyingCoinSfx, audio->swordAtkSfx};
}

void BuildWorld(GameManager* gm) {
    GameObject* cameraGo = engine::CreateGameObject("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->transform()->SetPosition({0.f, 0.f, -10.f});
    cameraGo->AddComponent<engine::Camera>();

    Transform* maps = engine::CreateGameObject("Maps")->transform();
    for (int i = 0; i < kMapCount; ++i) {
        GameObject* map = Child(("Map " + std::to_string(i + 1)).c_str(), maps);
        map->SetActive(false);
        gm->mapList.emplace_back(map);
    }

    GameObject* turretGo = engine::CreateGameObject("Turret");
    gm->turretController = turretGo->AddComponent<TurretController>();

    auto* allies = engine::CreateGameObject("Allies")->AddComponent<FireballManager>();
    for (int i = 0; i < kAllyCount; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kAllyCount;
        GameObject* ally = Child(("Fireball " + std::to_string(i + 1)).c_str(), allies->transform());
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

    GameObject* generatorGo = engine::CreateGameObject("EnemyGenerator");
    Transform* spawnPoints = Child("SpawnPoints", generatorGo->transform())->transform();
    for (int i = 0; i < kSpawnPointCount; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kSpawnPointCount;
        Child(("SpawnPoint " + std::to_string(i + 1)).c_str(), spawnPoints)
            ->transform()
            ->SetPosition({kSpawnHalfWidth * std::cos(a), kSpawnHalfHeight * std::sin(a), 0.f});
    }
    gm->enemyGenerator = generatorGo->AddComponent<EnemyGenerator>();
    gm->enemyAttackRange = kEnemyAttackRange;

    Transform* effects = engine::CreateGameObject("Effects")->transform();
    gm->clickFx = OneShotEffect("ClickFx", effects);
    gm->upgradeTurretFx = OneShotEffect("UpgradeTurretFx", effects);
    gm->gemsFx = OneShotEffect("GemsFx", effects);
    gm->getCoinVfx = Child("CoinVfx", effects)->AddComponent<GetCoinVfx>();
}

}  // namespace

std::filesystem::path AssetsDir() {
    const std::string configured = engine::Application::streamingAssetsPath();
    if (!configured.empty()) return configured;
    if (const char* env = std::getenv("TD_ASSETS_DIR"); env && *env) return env;
    return std::filesystem::path(TD_SOURCE_DIR) / "assets";
}

void BuildGameScene(engine::Scene& /*scene*/) {
    const std::filesystem::path assets = AssetsDir();
    // The battle's timings (gold arriving, fades) run on value animations.
    engine::Engine* engine = engine::Engine::Current();
    if (!engine->GetSystem<engine::TweenSystem>()) engine->AddSystem(std::make_unique<engine::TweenSystem>());

    GameObject* configGo = engine::CreateGameObject("ConfigManager");
    auto* config = configGo->AddComponent<ConfigManager>();
    try {
        config->Load(assets / "config");
    } catch (const std::exception& e) {
        // Nothing can be played on a broken catalogue: say what is wrong and stop.
        engine::Debug::LogError(e.what());
        engine::Application::Quit();
        return;
    }
    engine::LocalizationManager::TryLoad(assets / "text" / "Localization.csv");

    GameObject* gmGo = engine::CreateGameObject("GameManager");
    auto* gm = gmGo->AddComponent<GameManager>();
    gm->configManager = config;
    gm->dataManager = engine::CreateGameObject("DataManager")->AddComponent<DataManager>();
    BuildAudio();
    BuildWorld(gm);
    BuildViews(gm);
}

void RegisterScenes() {
    engine::SceneManager::RegisterScene(kGameSceneName, BuildGameScene);

    using json = engine::DumpRegistry::json;
    auto& dump = engine::DumpRegistry::Instance();
    auto field = [&dump](const char* name, auto read) {
        dump.Add(name, [read]() -> json {
            const GameManager* gm = GameManager::instance;
            return gm ? json(read(*gm)) : json();
        });
    };
    field("gameState", [](const GameManager& gm) { return static_cast<int>(gm.currentState); });
    field("currentGold", [](const GameManager& gm) { return gm.currentGold; });
    field("currentGoldBar", [](const GameManager& gm) { return gm.currentGoldBar; });
    field("goldInGame", [](const GameManager& gm) { return gm.goldInGame; });
    field("currentGem", [](const GameManager& gm) { return gm.currentGem; });
    field("gemsInGame", [](const GameManager& gm) { return gm.gemsInGame; });
    field("currentCrystal", [](const GameManager& gm) { return gm.currentCrystal; });
    field("currentWorld", [](const GameManager& gm) { return gm.currentWorld; });
    field("bestWave", [](const GameManager& gm) { return gm.bestWave; });
    field("remainRetrive", [](const GameManager& gm) { return gm.remainRetrive; });
    field("currentKilledEnemy", [](const GameManager& gm) { return gm.currentKilledEnemy; });
    field("currentKilledBoss", [](const GameManager& gm) { return gm.currentKilledBoss; });
}

}  // namespace game
