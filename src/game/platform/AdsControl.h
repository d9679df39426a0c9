#pragma once
#include "engine/scene/Component.h"

namespace game {

// The one place the game asks for advertising: rewarded videos and the interstitial policy.
class AdsControl : public engine::Component {
public:
    static inline AdsControl* instance = nullptr;
    static AdsControl* Instance() { return instance; }

    static constexpr float MIN_GAME_TIME_BEFORE_INTERSTITIAL = 60.0f;
    // Real time of the most recent battle start; negative while no battle has started.
    static inline float gameStartTime = -999.0f;

    // Records a battle start, so no interstitial interrupts its first minute.
    static void MarkGameStart();
};

}  // namespace game
