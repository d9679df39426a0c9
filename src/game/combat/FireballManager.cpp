/*
 * Hides every listed ally, then wakes the leading ones up to the wanted number, which is capped at
 * the list's length.
 */
#include "game/combat/FireballManager.h"

#include <algorithm>

#include "game/combat/Fireball.h"

namespace game {

void FireballManager::ShowFireBall(int mNum) {
    for (auto& ball : fireBallList)
        if (ball) ball->Stunt();
    const int count = std::min(mNum, static_cast<int>(fireBallList.size()));
    for (int i = 0; i < count; ++i)
        if (fireBallList[static_cast<size_t>(i)]) fireBallList[static_cast<size_t>(i)]->Live();
}

}  // namespace game
