/*
 * Assembles the battle scene out of the part builders and publishes the game's state to the
 * automation dump. RegisterScenes hands BuildGameScene to the scene manager. On a load it reads
 * the configuration first, then creates one GameManager and passes it from builder to builder,
 * some of which read what earlier ones stored in it. The dump readers keep no pointer to a scene:
 * they look up GameManager::instance at each call, so one registration serves every battle that is
 * loaded later.
 */
#include "game/scenes/GameScene.h"

#include "game/scenes/SceneParts.h"
#include "game/scenes/StartScene.h"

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
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/LocalizationManager.h"
#include "game/art/GameArt.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/settings/AudioManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

}  // namespace

// Empty counts as unset at both steps, so a blank setting falls through to the next source. The
// folder is not checked for existence here.
std::filesystem::path AssetsDir() {
    const std::string configured = engine::Application::streamingAssetsPath();
    if (!configured.empty()) return configured;
    // getenv gives null for an unset variable and "" for one set to nothing; testing the pointer
    // first keeps *env from reading through null.
    if (const char* env = std::getenv("TD_ASSETS_DIR"); env && *env) return env;
    return std::filesystem::path(TD_SOURCE_DIR) / "assets";
}

void BuildGameScene(engine::Scene& /*scene*/) {
    const std::filesystem::path assets = AssetsDir();
    GameObject* configGo = engine::CreateGameObject("ConfigManager");
    auto* config = configGo->AddComponent<ConfigManager>();
    // Load comes before any other object of the scene is made, so a failure leaves only the
    // ConfigManager object behind.
    try {
        config->Load(assets / "config");
    } catch (const std::exception& e) {
        // Nothing can be played on a broken catalogue: say what is wrong and stop.
        engine::Debug::LogError(e.what());
        // Exit code 1 reports the failure to whatever started the process. The return that follows
        // keeps the builders from running without a complete catalogue.
        engine::Application::Quit(1);
        return;
    }
    // Outside the try block: unlike the catalogue, the texts are no condition for going on, and no
    // result is looked at.
    engine::LocalizationManager::TryLoad(assets / "text" / "Localization.csv");

    GameObject* gmGo = engine::CreateGameObject("GameManager");
    auto* gm = gmGo->AddComponent<GameManager>();
    // Set before the builders run: BuildAllies, for one, takes its number of allies from
    // gm->configManager and builds none without it.
    gm->configManager = config;
    gm->dataManager = engine::CreateGameObject("DataManager")->AddComponent<DataManager>();
    gm->dataManager->turretConfig = config->turretConfig;
    BuildAudio();
    // The reward policy outlives the scene; a scene loaded later keeps the first one, which this
    // scene's copy hands the views' completions to.
    auto* ads = engine::CreateGameObject("AdsControl")->AddComponent<AdsControl>();
    // The signals belong to the GameManager made above, so each load connects these handlers once
    // to a fresh set.
    ConnectPlatform(gm->signals);
    BuildCamera();
    BuildWaves(gm);
    // Has to precede BuildAllies, which centres the orbit on gm->turretController and gives that
    // object to each ally as its target. Without it the orbit would lie around the world's origin
    // with null targets.
    BuildTurret(gm);
    BuildEnemies(gm);
    BuildAllies(gm);
    BuildRewards(gm);
    BuildViews(gm);
    // Dereferences gm->uiManager, so it must stay after BuildViews.
    ConnectRewards(*ads, *gm->uiManager);
    BuildCrowd(gm);
}

// The handlers capture nothing and call static functions, so they hold no pointer that could
// outlive its object.
void ConnectPlatform(GameSignals& signals) {
    // No interstitial in a battle's first minute.
    signals.battleStarted.Connect([] { AdsControl::MarkGameStart(); });
    // The exit dialog: asked for on the back key, its answer looked at every frame.
    signals.update.Connect([] { PeloraJointSdk::ProcessExitResult(); });
    signals.backKey.Connect([] { PeloraJointSdk::Exit(); });
}

// The static flag runs the art registration on the first call only; the comma expression turns
// that call into an initial value of true.
void RegisterScenes() {
    // The art is registered once a process: registering again would throw away the sprites
    // already drawn.
    static const bool artRegistered = (art::RegisterGameArt(engine::SpriteLibrary::Shared()), true);
    (void)artRegistered;
    engine::SceneManager::RegisterScene(kGameSceneName, BuildGameScene);
    RegisterStartScene();
    // Sidebar panels of every scene are set up and hidden as soon as it has loaded.
    AddSidebarPanel::InstallSceneScan();

    using json = engine::DumpRegistry::json;
    auto& dump = engine::DumpRegistry::Instance();
    // Wraps a reader of GameManager into a dump entry. The stored lambda copies `read` and leaves
    // out `dump`, since it runs long after this function's locals are gone. With 120 gold,
    // "currentGold" gives 120; with no game manager it gives null, which a script can tell from a
    // real 0.
    auto field = [&dump](const char* name, auto read) {
        dump.Add(name, [read]() -> json {
            const GameManager* gm = GameManager::instance;
            return gm ? json(read(*gm)) : json();
        });
    };
    // Written as the enum's number, so reordering the states changes what scripts read.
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
    // These functions are registered directly, without the null check of `field`, so each must
    // handle an absent game manager or view itself.
    dump.Add("currentWave", DumpCurrentWave);
    dump.Add("currentTurnInWave", DumpCurrentTurnInWave);
    dump.Add("turret", DumpTurret);
    dump.Add("enemiesAlive", DumpEnemiesAlive);
    dump.Add("idleReward", DumpIdleReward);
    dump.Add("unlockLevels", DumpUnlockLevels);
    dump.Add("factory", DumpFactory);
    dump.Add("tutorial", DumpTutorial);
    dump.Add("waiting", DumpWaitingOffers);
    dump.Add("views", DumpViews);
    dump.Add("hud", DumpHud);
    dump.Add("board", DumpBoard);
}

}  // namespace game
