#include "game/ui/ResultView.h"

#include <string>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/ui/ViewText.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

using engine::PlayerPrefs;

void ResultView::ShowView() {
    const GameManager* gm = GameManager::instance;
    // A late show of a battle end that has been paid out (a stale routine) would offer its
    // claims again over the home screen.
    if (gm && settled_ && settledBattle_ == gm->battleCount && !offer_.IsOpen()) {
        engine::Debug::Log("[ResultView] the result of this battle has been claimed: it is not shown again");
        return;
    }
    BaseView::ShowView();
    InitView();
}

void ResultView::InitView() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (!settled_ || settledBattle_ != gm->battleCount) Settle();

    SetLabel(waveProgressTxt, fmt::format("{}/{}", waves_, waveCount_));
    if (waveProgressSlider)
        waveProgressSlider->SetValueWithoutNotify(waveCount_ > 0 ? static_cast<float>(waves_) / static_cast<float>(waveCount_)
                                                                 : 0.f);
    SetLabel(worldIDxt, std::to_string(worldID_));
    SetLabelKey(finishTxt, "LAB_FINISH");
    SetLabelFormat(bestWaveTxt, "GAME_OVER_BEST_WAVE", gm->bestWave);
    SetLabelKey(receiveRewardTxt, "GO_CLAIM_REWARD");
    SetLabelKey(receivex2RewardTxt, "GO_CLAIM_REWARD_X2");
    SetLabel(goldValueTxt, std::to_string(gm->goldInGame));
    SetLabel(gemValueTxt, std::to_string(gm->gemsInGame));
    StartCoroutine(ShowInterstitalIE());
}

void ResultView::Settle() {
    GameManager* gm = GameManager::instance;
    settled_ = true;
    settledBattle_ = gm->battleCount;

    const EnemyGenerator* generator = gm->enemyGenerator.get();
    const bool worldKnown = generator && gm->currentWorld >= 0 &&
                            static_cast<std::size_t>(gm->currentWorld) < generator->levelData.size();
    const EnemyInWorld* world = worldKnown ? &generator->levelData[static_cast<std::size_t>(gm->currentWorld)] : nullptr;
    waves_ = generator ? generator->currentWave : 0;
    waveCount_ = world ? static_cast<std::int32_t>(world->listEnemyWave.size()) : 0;
    worldID_ = world ? world->worldID : gm->currentWorld + 1;

    const std::int32_t savedBest = PlayerPrefs::GetInt(SaveKey::BestWave);
    if (waves_ >= savedBest) {
        PlayerPrefs::SetInt(SaveKey::BestWave, waves_);
        gm->bestWave = waves_;
    } else {
        gm->bestWave = savedBest;
    }

    gm->CalBonusReward();

    if (gm->currentState == GAME_STATE::WIN) {
        // After the last world the player plays it again: the world number never points past the
        // worlds there are, so home never shows one that does not exist.
        const std::int32_t next = generator ? generator->WorldInRange(gm->currentWorld + 1) : gm->currentWorld + 1;
        if (next == gm->currentWorld)
            engine::Debug::Log("[ResultView] world {} was the last one: it is played again", gm->currentWorld + 1);
        gm->currentWorld = next;
        PlayerPrefs::SetInt(SaveKey::World, gm->currentWorld);
    }
    offer_.Open();
}

engine::Routine ResultView::ShowInterstitalIE() {
    co_await engine::WaitForSeconds(1.f);
    // The interstitial policy comes with the platform services.
}

void ResultView::Claim() {
    GameManager* gm = GameManager::instance;
    if (!gm || !offer_.Take()) return;
    gm->GetRWGameOver();
    gm->BackToHome();
}

void ResultView::ClaimX2() {
    if (!offer_.IsOpen()) return;
    offer_.VideoAsked();
    // The reward policy comes with the platform services; until then no video is offered.
}

void ResultView::ClaimX2CB() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[ResultView] a double-claim reward arrived with no battle result waiting for it: "
                                  "nothing paid");
        return;
    }
    offer_.Close();
    gm->GetRWGameOverX2();
    gm->BackToHome();
}

}  // namespace game
