#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Context.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace game {

// The one place the game asks for advertising: rewarded videos, whose reward the owning view pays
// only when the ad bridge reports it earned, and the interstitial policy (none in the first 60 s
// of real time after a battle starts, none within 60 s of the previous attempt). Kept across scene
// loads; a second copy removes itself.
class AdsControl : public engine::Component {
public:
    // What a rewarded video pays for; the names also appear in the log.
    enum class REWARD_TYPE : std::int32_t {
        GEMS_REWARD = 0,
        X2GOLD_GAME_OVER = 1,
        X2GOLD_CHEST = 2,
        X4_COIN = 3,
        RETRIVE = 4,
    };
    static const char* Name(REWARD_TYPE type);

    static constexpr engine::ContextPointer<AdsControl> instance{};
    static AdsControl* Instance() { return instance; }

    // Listener lists for the scene's wiring; only the two after a granted reward are raised.
    engine::ui::UIEvent<> OnAdLoadedEvent;
    engine::ui::UIEvent<> OnAdFailedToLoadEvent;
    engine::ui::UIEvent<> OnAdOpeningEvent;
    engine::ui::UIEvent<> OnFailedToShowEvent;
    engine::ui::UIEvent<> OnUserEarnedRewardEvent;
    engine::ui::UIEvent<> OnAdClosedEvent;
    engine::ui::UIEvent<> OnInterstitialLoadedEvent;
    engine::ui::UIEvent<> OnInterstitialClosedEvent;
    engine::ui::UIEvent<std::string> OnInterstitialFailedEvent;

    REWARD_TYPE currentRWType = REWARD_TYPE::GEMS_REWARD;  // the most recent rewarded request

    static constexpr float INTERSTITIAL_COOLDOWN = 60.0f;
    // Real time at which the last interstitial attempt passed the cooldown.
    static constexpr engine::ContextValue<float, struct LastInterstitialTag> lastInterstitialTime{-999.0f};
    static constexpr float MIN_GAME_TIME_BEFORE_INTERSTITIAL = 60.0f;
    // Real time of the most recent battle start; negative while no battle has started.
    static constexpr engine::ContextValue<float, struct GameStartTag> gameStartTime{-999.0f};

    // What an earned reward of a type pays: the owning view's completion method, set by the scene
    // that holds the view when it is built; it says whether it could pay (its view was there).
    using RewardCompletion = std::function<bool()>;
    void SetRewardCompletion(REWARD_TYPE type, RewardCompletion completion);

    // Makes the kept-across-loads "AdsControl" object (whichever scene the program starts in).
    static AdsControl* CreateInstance();

    ~AdsControl() override;
    // The first one is kept across scene loads; a later copy hands the completions its scene set
    // to it and removes itself.
    void Awake() override;

    // What the asker hears when a video paid nothing: whether one was on screen (and closed
    // before its end) or none could be shown.
    using NoReward = std::function<void(bool videoShown)>;
    void ShowRewardedAd(REWARD_TYPE type, NoReward noReward = nullptr);
    // Records a battle start, so no interstitial interrupts its first minute.
    static void MarkGameStart();
    void ShowInterstital();
    void ShowInterstitialAd() { ShowInterstital(); }
    void RequestAndLoadRewardedAd();
    void RequestAndLoadInterstitialAd();
    // Always true, whatever the bridge's state (the views offer the video regardless).
    bool IsRewardedVideoAvailable() const { return true; }
    void RemoveAds(bool remove);
    bool CanShowAds() const;
    void DestroyBannerAd() {}
    void HideBannerAd() {}

    // How many rewards of each type reached their view in this run (automation dump, tests).
    std::array<int, 5> rewardsPaid{};

private:
    void HandleRewardedCallback(REWARD_TYPE type);

    std::array<RewardCompletion, 5> completions_;
    bool TryPassGameStartGuard();
    bool TryPassInterstitialCooldown();
};

}  // namespace game
