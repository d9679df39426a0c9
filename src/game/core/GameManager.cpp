#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/pool/ObjectPool.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GetCoinVfx.h"
#include "game/core/GiftItem.h"
#include "game/core/SaveKey.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "game/progression/Common.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/records/TurretLockConfig.h"
#include "game/settings/AudioManager.h"
#include "game/settings/ChineseFontManager.h"
#include "game/ui/SettingView.h"
#include "game/settings/SupportedLanguages.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/ResultView.h"
#include "game/ui/UIManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

using engine::KeyCode;
using engine::PlayerPrefs;

namespace {

constexpr std::int32_t kMaxRevives = 5;  // the stock a first run starts with and the refill fills

// The views every operation here reaches through the view manager; null when not set.
template <class View>
View* ViewOf(const engine::Ref<UIManager>& ui, engine::Ref<View> UIManager::*field) {
    return ui ? ((*ui).*field).get() : nullptr;
}

}  // namespace

GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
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

    HomeView* homeView = ViewOf(uiManager, &UIManager::homeView);
    GameView* gameView = ViewOf(uiManager, &UIManager::gameView);
    if (uiManager) uiManager->InitView();
    if (homeView) {
        homeView->InitView();
        idleTimerLoaded_ = true;
        homeView->ShowView();
    }
    if (gameView) gameView->RefreshCurrencyText();
    enemyList.clear();
    if (gameView && gameView->settingBtn) gameView->settingBtn->SetActive(false);

    TutView* tutView = ViewOf(uiManager, &UIManager::tutView);
    BottomHomeTab* homeTab = ViewOf(uiManager, &UIManager::homeTab);
    if (tutView && tutView->finishTut1 != 0) {
        if (homeTab) homeTab->ShowView();
    } else if (tutView) {
        tutView->ShowView();
        tutView->ShowTut1();
        if (homeTab) homeTab->HideView();  // the tab bar waits for the first battle
    }
}

void GameManager::Update() {
    PeloraJointSdk::ProcessExitResult();

    using engine::Input;
    // Space, R, G and Q hand out battles, revives, gold and gems: development builds only.
    const bool dev = engine::Application::isDebugBuild();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        SaveAllData();
        PeloraJointSdk::Exit();
    }
    if (dev && Input::GetKeyDown(KeyCode::Space)) InitGame();
    if (dev && Input::GetKeyDown(KeyCode::R)) Retrive();
    if (dev && Input::GetKeyDown(KeyCode::G)) MoreGold(10000);
    if (dev && Input::GetKeyDown(KeyCode::Q)) MoreGems(40);
    if (Input::GetKeyDown(KeyCode::S)) SaveAllData();
}

void GameManager::OnApplicationQuit() {
    CreditGoldInFlight();
    SaveAllData();
}

void GameManager::OnApplicationFocus(bool focused) {
    isPaused = !focused;
    if (!focused) {
        CreditGoldInFlight();
        SaveAllData();
    }
}

void GameManager::OnApplicationPause(bool paused) {
    isPaused = paused;
    if (paused) {
        CreditGoldInFlight();
        SaveAllData();
    }
}

void GameManager::InitGame() {
    currentState = GAME_STATE::PLAYING;
    ++battleCount;
    AdsControl::MarkGameStart();
    goldInGame = 0;
    gemsInGame = 0;
    currentKilledEnemy = 0;
    currentKilledBoss = 0;
    RemoveAllEnemies();
    if (turretController) turretController->LoadTurretConfig();

    if (dataManager && !dataManager->turretSatelliteUpgradeData.empty() && fireBallManager) {
        const double allies = dataManager->turretSatelliteUpgradeData[0].currentValue;
        fireBallManager->ShowFireBall(engine::RoundToInt(allies));
    }
    if (enemyGenerator) enemyGenerator->InitLevel();

    GameView* gameView = ViewOf(uiManager, &UIManager::gameView);
    if (gameView) {
        gameView->InitView();
        if (gameView->mainBoard) gameView->mainBoard->IniteView();
    }
    LoadWorld();
    if (gameView && gameView->settingBtn) gameView->settingBtn->SetActive(true);
}

void GameManager::LoadWorld() {
    for (auto& map : mapList)
        if (map) map->SetActive(false);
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
    EnemyProjectile::DestroyAll();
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

    if (auto* v = ViewOf(uiManager, &UIManager::settingView)) v->HideView();
    if (auto* v = ViewOf(uiManager, &UIManager::homeView)) v->ShowView();
    if (auto* v = ViewOf(uiManager, &UIManager::homeTab)) v->ShowView();
    GameView* gameView = ViewOf(uiManager, &UIManager::gameView);
    if (gameView) gameView->HideView();
    if (auto* v = ViewOf(uiManager, &UIManager::resultView)) v->HideView();

    currentState = GAME_STATE::HOME_MENU;
    goldInGame = 0;
    gemsInGame = 0;
    currentKilledEnemy = 0;
    currentKilledBoss = 0;
    if (dataManager) dataManager->Refresh();

    if (gameView) {
        gameView->RefreshCurrencyText();
        if (gameView->settingBtn) gameView->settingBtn->SetActive(false);
    }
    TutView* tutView = ViewOf(uiManager, &UIManager::tutView);
    if (tutView && tutView->finishTut3 == 0) tutView->ShowTut3();
}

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
}

void GameManager::DefaultSpeed() {
    engine::Time::SetTimeScale(1.f);
    if (auto* gameView = ViewOf(uiManager, &UIManager::gameView)) gameView->RefreshSpeedText();
}

void GameManager::PlayClickFx() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !clickFx) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    engine::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.f});
    world.z = 0.f;
    clickFx->transform()->SetPosition(world);
    clickFx->Play();
}

bool GameManager::IsPointerOverUIObject() {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return false;
    std::vector<engine::ui::RaycastResult> results;
    events->RaycastAll(engine::Input::mousePosition(), results);
    return !results.empty();
}

// ---- Wallet and saved progress ----

void GameManager::GetFirstData() {
    if (PlayerPrefs::GetInt(SaveKey::FirstData) != 0) return;
    PlayerPrefs::SetInt(SaveKey::RemainRetrive, kMaxRevives);
    PlayerPrefs::SetInt(SaveKey::Gold, 200);
    PlayerPrefs::SetInt(SaveKey::FirstData, 1);
    PlayerPrefs::Save();
}

// Saved values come back within their ranges (a damaged or edited store says so in the log):
// amounts and levels not below 0, revives 0 to 5, unlock levels within their lists.
void GameManager::LoadData() {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto amount = [](std::string_view key) { return PlayerPrefs::GetIntInRange(key, 0, kMax); };
    currentGold = amount(SaveKey::Gold);
    currentGoldBar = amount(SaveKey::GoldBar);
    currentGem = amount(SaveKey::Gem);
    currentCrystal = amount(SaveKey::Crystal);

    const TurretLockConfig* locks = configManager ? configManager->turretLockConfig.get() : nullptr;
    const auto unlockLevel = [locks](std::string_view key, UpgradeItemModel::TYPE type) {
        const std::int32_t highest = locks ? static_cast<std::int32_t>(locks->ListOf(type).size()) - 1 : kMax;
        return PlayerPrefs::GetIntInRange(key, 0, highest);
    };
    turretUnlockAtkLevel = unlockLevel(SaveKey::TurretUnlockAtkLevel, UpgradeItemModel::TYPE::ATK);
    turretUnlockHpLevel = unlockLevel(SaveKey::TurretUnlockHpLevel, UpgradeItemModel::TYPE::HP);
    turretUnlockResourceLevel = unlockLevel(SaveKey::TurretUnlockResourceLevel, UpgradeItemModel::TYPE::COIN);
    turretUnlockAlliesLevel = unlockLevel(SaveKey::TurretUnlockAlliesLevel, UpgradeItemModel::TYPE::SATELLITE);

    remainRetrive = PlayerPrefs::GetIntInRange(SaveKey::RemainRetrive, 0, kMaxRevives);
    // The revive refill countdown is not saved: it starts full at every launch.
    if (auto* gameView = ViewOf(uiManager, &UIManager::gameView)) gameView->timer = Common::COUNT_DOWN_TIMER;

    currentWorld = amount(SaveKey::World);
    // Past the last world once it has been won, or a save from another list of worlds: the
    // battles play a configured world.
    if (enemyGenerator) currentWorld = enemyGenerator->WorldInRange(currentWorld);
    bestWave = amount(SaveKey::BestWave);

    if (auto* tutView = ViewOf(uiManager, &UIManager::tutView)) {
        tutView->finishTut1 = PlayerPrefs::GetInt(SaveKey::Tut1);
        tutView->finishTut2 = PlayerPrefs::GetInt(SaveKey::Tut2);
        tutView->finishTut3 = PlayerPrefs::GetInt(SaveKey::Tut3);
        tutView->finishTut4 = PlayerPrefs::GetInt(SaveKey::Tut4);
    }
    progressLoaded_ = true;
}

bool GameManager::ProgressLoaded(std::string_view what) const {
    if (progressLoaded_) return true;
    // A quit, pause or focus loss before the first frame (a launch that ended early, a scene
    // that was just loaded): the fields still hold their zeros, and the store holds the truth.
    engine::Debug::LogWarning("[GameManager] {}: nothing saved, the saved progress has not been loaded in this run", what);
    return false;
}

void GameManager::SaveAllData() {
    if (!ProgressLoaded("SaveAllData")) return;
    SaveCurrency();
    PlayerPrefs::SetInt(SaveKey::RemainRetrive, remainRetrive);
    PlayerPrefs::SetInt(SaveKey::World, currentWorld);
    // The idle seconds are the home view's, read when it is set up on the first frame.
    auto* homeView = ViewOf(uiManager, &UIManager::homeView);
    if (homeView && idleTimerLoaded_) homeView->SaveTimer();
}

void GameManager::SaveCurrency() {
    if (!ProgressLoaded("SaveCurrency")) return;
    PlayerPrefs::SetInt(SaveKey::Gold, currentGold);
    PlayerPrefs::SetInt(SaveKey::GoldBar, currentGoldBar);
    PlayerPrefs::SetInt(SaveKey::Gem, currentGem);
}

void GameManager::ChangeCurrency(std::int32_t& field, std::string_view key, std::int64_t delta) {
    field = engine::SatClamp(static_cast<std::int64_t>(field) + delta);
    if (ProgressLoaded(key)) PlayerPrefs::SetInt(key, field);
    if (auto* gameView = ViewOf(uiManager, &UIManager::gameView)) gameView->RefreshCurrencyText();
}

void GameManager::RefreshEarnings() {
    if (auto* gameView = ViewOf(uiManager, &UIManager::gameView)) gameView->RefreshCurrencyText();
    if (auto* result = ViewOf(uiManager, &UIManager::resultView)) result->RefreshEarnings();
}

// The coins fly at once; the gold itself arrives one second of game time later.
void GameManager::MoreGold(std::int32_t moreGold) {
    if (AudioManager::instance && AudioManager::instance->flyingCoinSfx) AudioManager::instance->flyingCoinSfx->Play();
    if (getCoinVfx) getCoinVfx->SpawnCoinVfx();
    const std::uint64_t id = nextGoldId_++;
    goldInFlight_.push_back({id, moreGold});
    // An animation of nothing: it only measures the second.
    engine::Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1.f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([this, id] { CompleteGoldInFlight(id); });
}

void GameManager::CompleteGoldInFlight(std::uint64_t id) {
    auto it = std::find_if(goldInFlight_.begin(), goldInFlight_.end(),
                           [id](const GoldInFlight& g) { return g.id == id; });
    if (it == goldInFlight_.end()) return;  // already credited when the application went away
    const std::int32_t amount = it->amount;
    goldInFlight_.erase(it);
    CreditGold(amount);
}

void GameManager::CreditGoldInFlight() {
    auto pending = std::move(goldInFlight_);
    goldInFlight_.clear();
    for (const GoldInFlight& g : pending) CreditGold(g.amount);
}

void GameManager::CreditGold(std::int32_t amount) { ChangeCurrency(currentGold, SaveKey::Gold, amount); }

void GameManager::MoreGems(std::int32_t moreGems) {
    ChangeCurrency(currentGem, SaveKey::Gem, moreGems);
    if (gemsFx) gemsFx->Play();
}

void GameManager::SubGold(std::int32_t subGold) { ChangeCurrency(currentGold, SaveKey::Gold, -std::int64_t{subGold}); }

void GameManager::MoreGoldBar(std::int32_t moreGoldBar) { ChangeCurrency(currentGoldBar, SaveKey::GoldBar, moreGoldBar); }

void GameManager::SubGoldBar(std::int32_t subGoldBar) {
    ChangeCurrency(currentGoldBar, SaveKey::GoldBar, -std::int64_t{subGoldBar});
}

void GameManager::SubGem(std::int32_t subGem) { ChangeCurrency(currentGem, SaveKey::Gem, -std::int64_t{subGem}); }

// ---- Battle rewards and gifts ----

void GameManager::GenGift(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
    StartCoroutine(GenGiftIE(coinNum, goldNum, genPos));
}

namespace {

// A gift of one kind from the pool, shown at once; it goes back by itself.
void ShowGift(const engine::Template& giftItem, GiftItem::TYPE type, engine::Vector3 at) {
    engine::GameObject* go = engine::ObjectPool::Spawn(giftItem, at, 0.f);
    GiftItem* gift = go ? go->GetComponent<GiftItem>() : nullptr;
    if (!gift) {
        engine::Debug::LogError("[GameManager] the gift template \"{}\" has no GiftItem", giftItem.name());
        return;
    }
    gift->type = type;
    gift->InitItem();
}

void ShowFloatingText(const engine::Template& source, const std::string& content, FloatingText::TYPE type,
                      engine::Vector3 at) {
    engine::GameObject* go = engine::ObjectPool::Spawn(source, at, 0.f);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) {
        engine::Debug::LogError("[GameManager] the floating text template \"{}\" has no FloatingText", source.name());
        return;
    }
    text->InitText(content, type);
}

}  // namespace

// The coin is credited when the gift shows, whatever became of the battle meanwhile.
engine::Routine GameManager::GenGiftIE(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
    co_await engine::WaitForSeconds(0.4f);
    ShowGift(giftItem, GiftItem::TYPE::COIN, genPos);
    ShowFloatingText(giftFLoatingTxt, "+" + std::to_string(coinNum), FloatingText::TYPE::COIN, genPos);
    goldInGame = engine::SatAdd(goldInGame, coinNum);
    coinDroppedForKills += coinNum;
    if (goldNum > 0) {
        co_await engine::WaitForSeconds(0.5f);
        const float a = engine::Random::Range(0.f, 0.1f);
        const float b = engine::Random::Range(0.f, 0.1f);
        const engine::Vector3 goldPos = genPos + engine::Vector3(a, b, 0.f);
        ShowGift(giftItem, GiftItem::TYPE::GOLD, goldPos);
        goldInGame = engine::SatAdd(goldInGame, goldNum);
        coinDroppedAsGifts += goldNum;
        ShowFloatingText(giftFLoatingTxt, "+" + std::to_string(goldNum), FloatingText::TYPE::GOLD, goldPos);
    }
    RefreshEarnings();
}

void GameManager::SpawnFLoatingTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
    ShowFloatingText(giftFLoatingTxt, mContent, mType, genPos);
}

void GameManager::SpawnEffectTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
    ShowFloatingText(effectFLoatingTxt, mContent, mType, genPos);
}

// Coin for the wave reached, for every full hundred kills and for every boss; gems for every
// full fifty kills. The rates are the resource rows 0 to 3, rounded.
void GameManager::CalBonusReward() {
    std::int32_t rate[4] = {0, 0, 0, 0};
    if (!dataManager) {
        engine::Debug::LogError("[GameManager] no data manager: the battle bonus is 0");
    } else {
        const auto& rows = dataManager->turretCoinUpgradeData;
        if (rows.size() < 4)
            engine::Debug::LogError("[GameManager] the resource list has {} rows, the bonus needs 4; the missing rates count 0",
                                    rows.size());
        for (std::size_t i = 0; i < 4 && i < rows.size(); ++i) rate[i] = engine::RoundToInt(rows[i].currentValue);
    }
    const std::int32_t wave = enemyGenerator ? enemyGenerator->currentWave : 0;
    const std::int32_t kills = currentKilledEnemy;
    const std::int32_t bosses = currentKilledBoss;

    using engine::SatAdd;
    using engine::SatMul;
    const std::int32_t coin = SatAdd(SatAdd(SatMul(SatAdd(wave, 1), rate[0]), SatMul(kills / 100, rate[2])),
                                     SatMul(bosses, rate[3]));
    goldInGame = SatAdd(goldInGame, coin);
    gemsInGame = SatAdd(gemsInGame, SatMul(kills / 50, rate[1]));
    // The HUD's counters hold the battle's earnings, the bonus included.
    RefreshEarnings();
}

void GameManager::GetRWGameOver() {
    MoreGoldBar(goldInGame);
    MoreGems(gemsInGame);
}

void GameManager::GetRWGameOverX2() {
    MoreGoldBar(engine::SatMul(2, goldInGame));
    MoreGems(engine::SatMul(2, gemsInGame));
}

void GameManager::MoreX4Coin() {
    goldInGame = engine::SatMul(4, goldInGame);
    RefreshEarnings();
}

// ---- Language and fonts ----

void GameManager::CheckSystemLang() {
    engine::LocalizationManager::SetCurrentLanguage(LanguageName(SupportedLanguages::ChineseSimplified));
}

void GameManager::InitChineseFont() { StartCoroutine(InitChineseFontIE()); }

engine::Routine GameManager::InitChineseFontIE() {
    co_await engine::NextFrame{};
    engine::Ref<ChineseFontManager> fonts = ChineseFontManager::Instance();
    co_await engine::WaitForSeconds(0.1f);
    // A second pass catches the text widgets created since the first one.
    if (fonts && fonts->isInitialized) fonts->ApplyChineseFontToAll();
}

}  // namespace game
