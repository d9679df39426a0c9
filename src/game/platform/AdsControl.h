#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// The one place the game asks for advertising: rewarded videos and the interstitial policy.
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

    static inline AdsControl* instance = nullptr;
    static AdsControl* Instance() { return instance; }

    ~AdsControl() override;
    // The first one is kept across scene loads; a later copy removes itself.
    void Awake() override;

    static constexpr float MIN_GAME_TIME_BEFORE_INTERSTITIAL = 60.0f;
    // Real time of the most recent battle start; negative while no battle has started.
    static inline float gameStartTime = -999.0f;

    // Records a battle start, so no interstitial interrupts its first minute.
    static void MarkGameStart();

    // A rewarded video for `type`. The ad network is not wired in yet, so every request is refused
    // with the policy's warning and nothing is granted.
    void ShowRewardedAd(REWARD_TYPE _type);
    REWARD_TYPE currentRWType = REWARD_TYPE::GEMS_REWARD;
};

}  // namespace game
