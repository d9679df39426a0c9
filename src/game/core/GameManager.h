#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/core/BattleRewards.h"
#include "game/core/Currency.h"
#include "game/core/FloatingText.h"
#include "game/core/GameSignals.h"
#include "game/core/Wallet.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ConfigManager;
class DataManager;
class TurretController;
class CombatCrowd;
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

// The hub of the battle scene: the game state, the scene's start-up, the way into a battle and
// back home, revives, the game speed and the save points (this file pair); the wallet and saved
// progress (Wallet) and the battle's rewards (BattleRewards) are its other two sections, whose
// operations it offers under their own names. Every other component reaches the scene through
// GameManager::instance. The rules announce what happens through `signals`; the views and the
// platform pieces listen (the scene builders connect them), and the game manager calls none of
// them itself.
class GameManager : public engine::Component {
public:
    static constexpr engine::ContextPointer<GameManager> instance{};

    // References and values of the scene, set when it is built.
    engine::Ref<ConfigManager> configManager;
    engine::Ref<DataManager> dataManager;
    engine::Ref<TurretController> turretController;
    engine::Ref<EnemyGenerator> enemyGenerator;
    std::vector<engine::Ref<engine::GameObject>> mapList;  // one backdrop per world
    engine::Ref<FireballManager> fireBallManager;
    // The battle's movers (enemies, the turret's and the enemies' shots) and their frame.
    engine::Ref<CombatCrowd> crowd;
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

    GameSignals signals;
    Wallet wallet{*this};
    BattleRewards rewards{*this};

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

    // Wallet and saved progress (Wallet).
    void GetFirstData() { wallet.GetFirstData(); }
    void LoadData() { wallet.LoadData(); }
    void SaveAllData() { wallet.SaveAllData(); }
    void SaveCurrency() { wallet.SaveCurrency(); }
    void MoreGold(std::int32_t moreGold, CurrencySource source) { wallet.MoreGold(moreGold, source); }
    void MoreGems(std::int32_t moreGems, CurrencySource source) { wallet.MoreGems(moreGems, source); }
    void SubGold(std::int32_t subGold, CurrencySource source) { wallet.SubGold(subGold, source); }
    void MoreGoldBar(std::int32_t moreGoldBar, CurrencySource source) { wallet.MoreGoldBar(moreGoldBar, source); }
    void SubGoldBar(std::int32_t subGoldBar, CurrencySource source) { wallet.SubGoldBar(subGoldBar, source); }
    void SubGem(std::int32_t subGem, CurrencySource source) { wallet.SubGem(subGem, source); }

    // Battle rewards and gifts (BattleRewards).
    void GenGift(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
        rewards.GenGift(coinNum, goldNum, genPos);
    }
    engine::Routine GenGiftIE(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
        return rewards.GenGiftIE(coinNum, goldNum, genPos);
    }
    void SpawnFLoatingTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
        rewards.SpawnFLoatingTxt(mContent, mType, genPos);
    }
    void SpawnEffectTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
        rewards.SpawnEffectTxt(mContent, mType, genPos);
    }
    void CalBonusReward() { rewards.CalBonusReward(); }
    void GetRWGameOver() { rewards.GetRWGameOver(); }
    void GetRWGameOverX2() { rewards.GetRWGameOverX2(); }
    void MoreX4Coin() { rewards.MoreX4Coin(); }

    // Language and fonts.
    void CheckSystemLang();
    void InitChineseFont();

    // What the sections ask of the scene's spawner: its wave (0 without one), and `world` within
    // its configured worlds (as it is without a spawner).
    std::int32_t CurrentWave() const;
    std::int32_t WorldInRange(std::int32_t world) const;

private:
    engine::Routine InitChineseFontIE();
};

}  // namespace game
