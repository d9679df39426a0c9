#include "game/platform/ads/AdsControl.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/ui/GameView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"

namespace game {

AdsControl* AdsControl::CreateInstance() {
    return engine::CreateGameObject("AdsControl")->AddComponent<AdsControl>();
}

void AdsControl::Awake() {
    if (engine::FindObjectsOfType<AdsControl>(true).size() > 1) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

AdsControl::~AdsControl() {
    if (instance == this) instance = nullptr;
}

const char* AdsControl::Name(REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::GEMS_REWARD: return "GEMS_REWARD";
        case REWARD_TYPE::X2GOLD_GAME_OVER: return "X2GOLD_GAME_OVER";
        case REWARD_TYPE::X2GOLD_CHEST: return "X2GOLD_CHEST";
        case REWARD_TYPE::X4_COIN: return "X4_COIN";
        case REWARD_TYPE::RETRIVE: return "RETRIVE";
    }
    return "?";
}

void AdsControl::ShowRewardedAd(REWARD_TYPE type) {
    currentRWType = type;
    // The component may be gone by the time the video closes.
    auto callback = [self = engine::Ref<AdsControl>(this), type](bool hasReward) {
        if (!hasReward) return;
        if (AdsControl* ads = self.get()) ads->HandleRewardedCallback(type);
    };
    if (PeloraAds::IsRewardedReady()) {
        PeloraAds::ShowRewarded(callback);
        return;
    }
    if (PeloraAds::IsConfigured() && PeloraAds::PrivacyAccepted()) {
        PeloraAds::ShowRewarded(callback);
        return;
    }
    engine::Debug::LogWarning("[AdsControl] 隐私未同意或广告未配置，不发放激励奖励: {}", Name(type));
    PeloraAds::EnsureInitialized();
}

void AdsControl::HandleRewardedCallback(REWARD_TYPE type) {
    GameManager* gm = GameManager::instance;
    UIManager* ui = gm ? gm->uiManager.get() : nullptr;
    // Calls the view's completion method when the view is there; says whether it was.
    auto pay = [](auto* view, auto method) {
        if (!view) return false;
        (view->*method)();
        return true;
    };
    bool paid = false;
    if (ui) {
        switch (type) {
            case REWARD_TYPE::GEMS_REWARD: paid = pay(ui->storeView.get(), &StoreView::GetFreeGemsCB); break;
            case REWARD_TYPE::X2GOLD_GAME_OVER: paid = pay(ui->resultView.get(), &ResultView::ClaimX2CB); break;
            case REWARD_TYPE::X2GOLD_CHEST: paid = pay(ui->rewardView.get(), &RewardView::ClaimX2CB); break;
            case REWARD_TYPE::X4_COIN: paid = pay(ui->gameView.get(), &GameView::GetX4GoldCB); break;
            case REWARD_TYPE::RETRIVE: paid = pay(ui->retriveView.get(), &RetriveView::RetriveByRewardVideoCB); break;
        }
    }
    if (paid) ++rewardsPaid[static_cast<size_t>(type)];
    OnUserEarnedRewardEvent.Invoke();
    OnAdClosedEvent.Invoke();
}

void AdsControl::MarkGameStart() {
    gameStartTime = engine::Time::realtimeSinceStartup();
    engine::Debug::Log("[AdsControl] Game start marked, interstitial blocked for {}s", MIN_GAME_TIME_BEFORE_INTERSTITIAL);
}

bool AdsControl::TryPassGameStartGuard() {
    if (gameStartTime < 0.f) return true;
    const float elapsed = engine::Time::realtimeSinceStartup() - gameStartTime;
    if (elapsed >= MIN_GAME_TIME_BEFORE_INTERSTITIAL) return true;
    engine::Debug::Log("[AdsControl] Interstitial blocked: {:.1f}s since game start, need {:.0f}s", elapsed,
                       MIN_GAME_TIME_BEFORE_INTERSTITIAL);
    return false;
}

bool AdsControl::TryPassInterstitialCooldown() {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - lastInterstitialTime;
    if (elapsed < INTERSTITIAL_COOLDOWN) {
        engine::Debug::Log("[AdsControl] Interstitial cooldown: {:.1f}s remaining", INTERSTITIAL_COOLDOWN - elapsed);
        return false;
    }
    // Stamped when the check passes, before it is known whether an interstitial shows.
    lastInterstitialTime = now;
    return true;
}

void AdsControl::ShowInterstital() {
    if (!TryPassGameStartGuard()) return;
    if (!TryPassInterstitialCooldown()) return;
    if (PeloraAds::IsConfigured()) PeloraAds::ShowInterstitial();
    else engine::Debug::Log("[AdsControl] Interstitial skipped: SDK removed");
}

void AdsControl::RequestAndLoadRewardedAd() { PeloraAds::EnsureInitialized(); }
void AdsControl::RequestAndLoadInterstitialAd() { PeloraAds::EnsureInitialized(); }

void AdsControl::RemoveAds(bool remove) { engine::PlayerPrefs::SetInt(kRemoveAdsKey, remove ? 1 : 0); }

bool AdsControl::CanShowAds() const { return engine::PlayerPrefs::GetInt(kRemoveAdsKey, 0) == 0; }

}  // namespace game
