#include "game/core/GameManager.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/progression/DataManager.h"
#include "game/settings/ChineseFontManager.h"
#include "game/settings/SupportedLanguages.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

using engine::KeyCode;

GameManager::~GameManager() {
    // A newer manager may have taken over `instance` in its Awake; the old one must not clear it.
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
    // The turret's shots move a fixed step per frame, so this rate also sets their pace: a speed
    // of 0.2 covers 12 units a second at 60 frames.
    engine::Application::SetTargetFrameRate(60);
}

// The battle scene's start-up.
void GameManager::Start() {
    currentState = GAME_STATE::HOME_MENU;
    GetFirstData();
    LoadData();
    CheckSystemLang();
    InitChineseFont();
    if (dataManager) dataManager->LoadTurretLevel();
    if (turretController) turretController->LoadTurretConfig();
    enemyList.clear();
    // The views: their texts, home, the wallet on the counters, no settings button at home.
    signals.started.Raise();
    // The tutorial's first step, or the tab bar.
    signals.tutorialStep.Raise(1);
}

void GameManager::Update() {
    signals.update.Raise();

    using engine::Input;
    // Space, R, G and Q hand out battles, revives, gold and gems: development builds only.
    const bool dev = engine::Application::isDebugBuild();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        SaveAllData();
        signals.backKey.Raise();
    }
    if (dev && Input::GetKeyDown(KeyCode::Space)) InitGame();
    if (dev && Input::GetKeyDown(KeyCode::R)) Retrive();
    if (dev && Input::GetKeyDown(KeyCode::G)) MoreGold(10000, CurrencySource::DeveloperKey);
    if (dev && Input::GetKeyDown(KeyCode::Q)) MoreGems(40, CurrencySource::DeveloperKey);
    if (Input::GetKeyDown(KeyCode::S)) SaveAllData();
}

void GameManager::OnApplicationQuit() {
    wallet.CreditGoldInFlight();
    SaveAllData();
}

void GameManager::OnApplicationFocus(bool focused) {
    isPaused = !focused;
    if (!focused) {
        wallet.CreditGoldInFlight();
        SaveAllData();
    }
}

void GameManager::OnApplicationPause(bool paused) {
    isPaused = paused;
    if (paused) {
        wallet.CreditGoldInFlight();
        SaveAllData();
    }
}

void GameManager::InitGame() {
    currentState = GAME_STATE::PLAYING;
    ++battleCount;
    signals.battleStarted.Raise();
    wallet.Set(Currency::BattleCoin, 0, CurrencySource::BattleReset);
    wallet.Set(Currency::BattleGems, 0, CurrencySource::BattleReset);
    currentKilledEnemy = 0;
    currentKilledBoss = 0;
    RemoveAllEnemies();
    if (turretController) turretController->LoadTurretConfig();
    if (dataManager && fireBallManager)
        fireBallManager->ShowFireBall(engine::RoundToInt(dataManager->Value(Rows::SATELLITE_COUNT)));
    if (enemyGenerator) enemyGenerator->InitLevel();
    // The battle screen and its board, and the settings button.
    signals.battleReady.Raise();
    LoadWorld();
}

void GameManager::LoadWorld() {
    // Every backdrop goes off first, so at most one is visible afterwards; with a bad world index
    // none is.
    for (auto& map : mapList)
        if (map) map->SetActive(false);
    // The range tests stand before the element access, which would otherwise read outside the
    // list.
    if (currentWorld < 0 || static_cast<size_t>(currentWorld) >= mapList.size() || !mapList[currentWorld]) {
        engine::Debug::LogError("[GameManager] no map backdrop for world {} ({} in the scene)", currentWorld,
                                mapList.size());
        return;
    }
    mapList[static_cast<size_t>(currentWorld)]->SetActive(true);
}

void GameManager::RemoveAllEnemies() {
    // Shots still in flight go with the battle's enemies: a late one would hurt the turret at home
    // or in the next battle.
    if (turretController) turretController->DestroyEnemyShots();
    if (enemyList.empty()) return;
    for (auto& enemy : enemyList) {
        if (!enemy) continue;
        // It goes at the end of the frame; a strike of it due before then must not land.
        for (const auto& component : enemy->components()) component->StopAllCoroutines();
        if (!enemy->IsDestroying()) engine::Destroy(enemy.get());
    }
    enemyList.clear();
}

void GameManager::BackToHome() {
    DefaultSpeed();
    RemoveAllEnemies();
    if (enemyGenerator) enemyGenerator->StopAllCoroutines();
    // Home and its tab bar, no battle screens, no settings button.
    signals.returnedHome.Raise();

    currentState = GAME_STATE::HOME_MENU;
    // The counters show the wallet without the battle's earnings.
    wallet.Set(Currency::BattleCoin, 0, CurrencySource::BattleReset);
    wallet.Set(Currency::BattleGems, 0, CurrencySource::BattleReset);
    currentKilledEnemy = 0;
    currentKilledBoss = 0;
    if (dataManager) dataManager->Refresh();
    signals.tutorialStep.Raise(3);
}

// Continues the same battle after a defeat: unlike InitGame it keeps the earnings, kill counts and
// waves. The enemies around the turret are killed before its hit points are refilled. The stock in
// remainRetrive is not changed here.
void GameManager::Retrive() {
    if (turretController) turretController->RemoveAllEnemiesInRange();
    currentState = GAME_STATE::PLAYING;
    if (turretController) turretController->LoadTurretConfig();
}

void GameManager::ChangeGameSpeed() {
    const float s = engine::Time::timeScale();
    if (s == 1.f)
        engine::Time::SetTimeScale(1.5f);
    else if (s == 1.5f)
        engine::Time::SetTimeScale(2.f);
    else
        engine::Time::SetTimeScale(1.f);
    signals.speedChanged.Raise();
}

void GameManager::DefaultSpeed() {
    engine::Time::SetTimeScale(1.f);
    signals.speedChanged.Raise();
}

void GameManager::PlayClickFx() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !clickFx) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    engine::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.f});
    // The effect belongs on the plane of the sprites, whatever depth the conversion returned.
    world.z = 0.f;
    clickFx->transform()->SetPosition(world);
    clickFx->Play();
}

bool GameManager::IsPointerOverUIObject() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    // Without an event system no UI can be hit, so the pointer counts as free.
    if (!events) return false;
    std::vector<engine::ui::RaycastResult> results;
    events->RaycastAll(engine::Input::mousePosition(), results);
    return !results.empty();
}

std::int32_t GameManager::CurrentWave() const { return enemyGenerator ? enemyGenerator->currentWave : 0; }

std::int32_t GameManager::WorldInRange(std::int32_t world) const {
    return enemyGenerator ? enemyGenerator->WorldInRange(world) : world;
}

// ---- Language and fonts ----

void GameManager::CheckSystemLang() {
    // Sets simplified Chinese every time; the system's language is not consulted.
    engine::LocalizationManager::SetCurrentLanguage(LanguageName(SupportedLanguages::ChineseSimplified));
}

void GameManager::InitChineseFont() { StartCoroutine(InitChineseFontIE()); }

engine::Routine GameManager::InitChineseFontIE() {
    // Lets the current frame finish first, so the views set up in Start exist when the font
    // manager is fetched.
    co_await engine::NextFrame{};
    // Held across the wait and tested after it, since the manager may be gone by then.
    engine::Ref<ChineseFontManager> fonts = ChineseFontManager::Instance();
    co_await engine::WaitForSeconds(0.1f);
    // A second pass catches the text widgets created since the first one.
    if (fonts && fonts->isInitialized) fonts->ApplyChineseFontToAll();
}

}  // namespace game
