/*
 * Keeps one advertising component alive across scenes and answers a rewarded request with a log
 * line only. Awake decides which copy owns the shared instance pointer. MarkGameStart stores real
 * time in a static field, so it needs no component.
 */
#include "game/platform/AdsControl.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace game {

AdsControl::~AdsControl() {
    // A duplicate rejected by Awake is destroyed too, and the comparison stops it from clearing
    // the kept one's pointer.
    if (instance == this) instance = nullptr;
}

void AdsControl::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsControl::MarkGameStart() {
    gameStartTime = engine::Time::realtimeSinceStartup();
    engine::Debug::Log("[AdsControl] Game start marked, interstitial blocked for {}s",
                       MIN_GAME_TIME_BEFORE_INTERSTITIAL);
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

void AdsControl::ShowRewardedAd(REWARD_TYPE _type) {
    currentRWType = _type;
    engine::Debug::LogWarning("[AdsControl] 隐私未同意或广告未配置，不发放激励奖励: {}", Name(_type));
}

}  // namespace game
