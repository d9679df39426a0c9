/*
 * Decides whether an ad request goes to PeloraAds and passes an earned reward on to the view that
 * pays it. A rewarded request carries a callback into the bridge: on success
 * HandleRewardedCallback runs the completion registered for that type and raises two events, on
 * failure the asker's NoReward is called. Interstitials must pass the game-start guard and then
 * the cooldown, both measured in real time. The one kept instance holds the completions, so a new
 * scene's copy hands its own over in Awake.
 */
#include "game/platform/ads/AdsControl.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/SaveKey.h"
#include "game/platform/ads/PeloraAds.h"

namespace game {

AdsControl* AdsControl::CreateInstance() {
    return engine::CreateGameObject("AdsControl")->AddComponent<AdsControl>();
}

void AdsControl::Awake() {
    for (AdsControl* kept : engine::FindObjectsOfType<AdsControl>(true)) {
        if (kept == this) continue;
        // Only completions that were set are moved, so a type the new scene does not serve keeps
        // the one the kept instance already had.
        for (std::size_t i = 0; i < completions_.size(); ++i)
            if (completions_[i]) kept->completions_[i] = std::move(completions_[i]);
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

void AdsControl::ShowRewardedAd(REWARD_TYPE type, NoReward noReward) {
    currentRWType = type;
    // The component may be gone by the time the video closes.
    auto callback = [self = engine::Ref<AdsControl>(this), type, noReward,
                     shownBefore = PeloraAds::RewardedShownCount()](bool hasReward) {
        if (!hasReward) {
            // The counter rises once per successful show: 7 at the request and 8 now means a video
            // was on screen, 7 and 7 that none appeared, as after a wait timeout.
            if (noReward) noReward(PeloraAds::RewardedShownCount() != shownBefore);
            return;
        }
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
    // Nothing can be shown now, but when only consent is missing this starts the wait for it.
    PeloraAds::EnsureInitialized();
    if (noReward) noReward(false);
}

void AdsControl::SetRewardCompletion(REWARD_TYPE type, RewardCompletion completion) {
    if (const auto i = static_cast<std::size_t>(type); i < completions_.size()) completions_[i] = std::move(completion);
}

void AdsControl::HandleRewardedCallback(REWARD_TYPE type) {
    // A type the game does not know pays nothing.
    const auto i = static_cast<std::size_t>(type);
    // A completion that returns false leaves the count unchanged, yet both events below are still
    // raised.
    if (i < completions_.size() && completions_[i] && completions_[i]()) ++rewardsPaid[i];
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
    // The initial -999 lets the first attempt through: at 5 s of real time, elapsed is 1004.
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
    // The guard comes first because the cooldown check stamps the time: an attempt blocked 30 s
    // after a battle start must not use up the cooldown.
    if (!TryPassGameStartGuard()) return;
    if (!TryPassInterstitialCooldown()) return;
    if (PeloraAds::IsConfigured()) PeloraAds::ShowInterstitial();
    else engine::Debug::Log("[AdsControl] Interstitial skipped: SDK removed");
}

void AdsControl::RequestAndLoadRewardedAd() { PeloraAds::EnsureInitialized(); }
void AdsControl::RequestAndLoadInterstitialAd() { PeloraAds::EnsureInitialized(); }

void AdsControl::RemoveAds(bool remove) { engine::PlayerPrefs::SetInt(SaveKey::RemoveAds, remove ? 1 : 0); }

bool AdsControl::CanShowAds() const { return engine::PlayerPrefs::GetInt(SaveKey::RemoveAds, 0) == 0; }

}  // namespace game
