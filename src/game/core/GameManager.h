#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/core/FloatingText.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ConfigManager;
class DataManager;
class TurretController;
class EnemyGenerator;
class FireballManager;
class GetCoinVfx;
class UIManager;

enum class GAME_STATE : std::int32_t {
    HOME_MENU = 0,
    PLAYING = 1,
    PAUSING = 2,  // declared, never entered
    GAME_OVER = 3,
    WIN = 4,
};

// The hub of the battle scene: the game state, the wallet and saved progress, the scene's
// start-up, the way into a battle and back home, revives, the game speed and the save points.
// Every other component reaches the scene through GameManager::instance.
class GameManager : public engine::Component {
public:
    static inline GameManager* instance = nullptr;

    // References and values of the scene, set when it is built.
    engine::Ref<ConfigManager> configManager;
    engine::Ref<DataManager> dataManager;
    engine::Ref<TurretController> turretController;
    engine::Ref<EnemyGenerator> enemyGenerator;
    std::vector<engine::Ref<engine::GameObject>> mapList;  // one backdrop per world
    engine::Ref<FireballManager> fireBallManager;
    float enemyAttackRange = 0.f;
    engine::Template giftItem;
    engine::Template giftFLoatingTxt;
    engine::Template effectFLoatingTxt;

    // Enemies spawned in the current battle; dead ones stay listed (and read as null).
    std::vector<engine::Ref<engine::GameObject>> enemyList;

    std::int32_t currentGold = 0;
    std::int32_t currentGoldBar = 0;
    std::int32_t goldInGame = 0;
    std::int32_t gemsInGame = 0;
    std::int32_t currentGem = 0;
    std::int32_t currentKilledEnemy = 0;
    std::int32_t currentKilledBoss = 0;
    std::int32_t currentCrystal = 0;
    std::int32_t currentWorld = 0;
    std::int32_t bestWave = 0;
    std::int32_t remainRetrive = 0;
    std::int32_t turretUnlockAtkLevel = 0;
    std::int32_t turretUnlockHpLevel = 0;
    std::int32_t turretUnlockResourceLevel = 0;
    std::int32_t turretUnlockAlliesLevel = 0;

    engine::Ref<engine::ParticleSystem> upgradeTurretFx;
    engine::Ref<engine::ParticleSystem> clickFx;
    engine::Ref<engine::ParticleSystem> gemsFx;
    engine::Ref<GetCoinVfx> getCoinVfx;
    engine::Ref<UIManager> uiManager;

    GAME_STATE currentState = GAME_STATE::HOME_MENU;
    bool isPaused = false;  // while the application is paused or has lost focus
    // Battles started in this run: tells one battle's end from the next (the result settles once).
    std::uint32_t battleCount = 0;
    // Battle coin the drops have paid in this run, the kill's share and the gift's apart; only
    // counted, for the balance lab's books (nothing in the game reads them).
    std::int64_t coinDroppedForKills = 0, coinDroppedAsGifts = 0;

    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // Battle and home.
    void InitGame();
    void LoadWorld();
    void RemoveAllEnemies();
    void BackToHome();
    void Retrive();
    void ChangeGameSpeed();
    void DefaultSpeed();
    void PlayClickFx();
    bool IsPointerOverUIObject();

    // Wallet and saved progress.
    void GetFirstData();
    void LoadData();
    void SaveAllData();
    void SaveCurrency();
    void MoreGold(std::int32_t moreGold);
    void MoreGems(std::int32_t moreGems);
    void SubGold(std::int32_t subGold);
    void MoreGoldBar(std::int32_t moreGoldBar);
    void SubGoldBar(std::int32_t subGoldBar);
    void SubGem(std::int32_t subGem);

    // Battle rewards and gifts.
    void GenGift(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos);
    // The drop of a kill; run on the game manager so that it outlives the enemy.
    engine::Routine GenGiftIE(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos);
    void SpawnFLoatingTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos);
    void SpawnEffectTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos);
    void CalBonusReward();
    void GetRWGameOver();
    void GetRWGameOverX2();
    void MoreX4Coin();

    // Language and fonts.
    void CheckSystemLang();
    void InitChineseFont();

private:
    // Gold that MoreGold has announced but not yet credited.
    struct GoldInFlight {
        std::uint64_t id;
        std::int32_t amount;
    };

    engine::Routine InitChineseFontIE();
    // The one way a saved currency changes: `field` moves by `delta` within the int32 range, is
    // written through under `key` and shown on the HUD.
    void ChangeCurrency(std::int32_t& field, std::string_view key, std::int64_t delta);
    // The battle's coin or gems changed: the HUD's counters, and the result's amounts while it
    // waits for its claim, show them in the same frame, so a claim pays what was on screen.
    void RefreshEarnings();
    // Whether a save point may write: only values this run has loaded (or play has set since)
    // are saved, never the zeros of a launch that ended before its first frame.
    bool ProgressLoaded(std::string_view what) const;
    void CreditGold(std::int32_t amount);
    void CompleteGoldInFlight(std::uint64_t id);
    // The application is going away or into the background: gold still on its way counts now,
    // so the save that follows holds it.
    void CreditGoldInFlight();

    std::vector<GoldInFlight> goldInFlight_;
    std::uint64_t nextGoldId_ = 1;
    bool progressLoaded_ = false;   // LoadData has run
    bool idleTimerLoaded_ = false;  // the home view has read its idle seconds
};

}  // namespace game
