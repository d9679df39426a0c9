#include "game/platform/AdsControl.h"

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace game {

void AdsControl::MarkGameStart() {
    gameStartTime = engine::Time::realtimeSinceStartup();
    engine::Debug::Log("[AdsControl] Game start marked, interstitial blocked for {}s",
                       MIN_GAME_TIME_BEFORE_INTERSTITIAL);
}

}  // namespace game
