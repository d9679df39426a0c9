#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/core/FloatingText.h"

namespace game {

class GameManager;

// The game manager's battle rewards and gifts: a kill's coin drop with its gift and floating
// number, the floating texts, the end-of-battle bonus, the claims of the battle's earnings and the
// four-times offer. Every amount moves through the wallet.
class BattleRewards {
public:
    explicit BattleRewards(GameManager& gm) : gm_(gm) {}
    BattleRewards(const BattleRewards&) = delete;
    BattleRewards& operator=(const BattleRewards&) = delete;

    void GenGift(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos);
    // The drop of a kill; run on the game manager so that it outlives the enemy.
    engine::Routine GenGiftIE(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos);
    void SpawnFLoatingTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos);
    void SpawnEffectTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos);
    void CalBonusReward();
    void GetRWGameOver();
    void GetRWGameOverX2();
    void MoreX4Coin();

private:
    GameManager& gm_;
};

}  // namespace game
