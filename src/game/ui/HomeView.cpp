#include "game/ui/HomeView.h"

#include <cmath>
#include <string>

#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/progression/Common.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/TWUpView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Pulse.h"

namespace game {

using engine::PlayerPrefs;

float HomeView::LoadClaimTimer() {
    const float saved = PlayerPrefs::GetFloat(SaveKey::ClaimTimer);
    // A bad value would pay wrongly: 3600 s would pay 1,000 gold, a negative one take gold away.
    if (!std::isfinite(saved) || saved < 0.f) {
        engine::Debug::LogWarning("[HomeView] the saved \"ClaimTimer\" ({}) is not a number of seconds from 0 to {}: "
                                  "the idle reward starts empty",
                                  saved, Common::CLAIM_TIMER);
        return 0.f;
    }
    if (saved > Common::CLAIM_TIMER) {
        engine::Debug::LogWarning("[HomeView] the saved \"ClaimTimer\" ({}) is above {}: the idle reward starts full",
                                  saved, Common::CLAIM_TIMER);
        return Common::CLAIM_TIMER;
    }
    return saved;
}

void HomeView::InitView() {
    currentClaimTimer = LoadClaimTimer();
    idleTimerLoaded_ = true;
    ShowClaim();
    if (currentClaimTimer < Common::CLAIM_TIMER) {
        SetFull(false);
    } else {
        SetFull(true);
        SetLabelKey(rwTimerTxt, "FULL");
    }
}

void HomeView::SetFull(bool full) {
    isFull = full;
    if (claimPulse) claimPulse->SetEnabled(full);
}

void HomeView::Update() {
    const float dt = engine::Time::deltaTime();
    if (currentClaimTimer + dt < Common::CLAIM_TIMER) {
        currentClaimTimer += dt;
        ShowCountdown();
        ShowClaim();
    } else {
        currentClaimTimer = Common::CLAIM_TIMER;
        if (!isFull) {
            ShowClaim();
            SetLabelKey(rwTimerTxt, "FULL");
            SetFull(true);
        }
    }
}

void HomeView::ShowClaim() {
    const float r = currentClaimTimer / Common::CLAIM_TIMER;
    // Truncated: a gem every 360 s.
    currentGoldClaim = static_cast<std::int32_t>(Common::CLAIM_GOLD * r);
    currentGemsClaim = static_cast<std::int32_t>(Common::CLAIM_GEMS * r);
    if (timerSlider) timerSlider->SetValueWithoutNotify(r);
    if (currentGoldClaim != shownGold_) {
        shownGold_ = currentGoldClaim;
        SetLabel(goldTxt, std::to_string(currentGoldClaim));
    }
    if (currentGemsClaim != shownGems_) {
        shownGems_ = currentGemsClaim;
        SetLabel(gemsTxt, std::to_string(currentGemsClaim));
    }
}

void HomeView::ShowCountdown() {
    const float left = Common::CLAIM_TIMER - currentClaimTimer;
    // The text shows whole seconds; it changes once a second.
    const std::int32_t seconds = engine::FloorToInt(left);
    if (seconds == shownSecondsLeft_) return;
    shownSecondsLeft_ = seconds;
    SetLabel(rwTimerTxt, Common::ConvertTimer(left));
}

void HomeView::SetLangText() {
    RefreshLangLabels(transform());
    SetLabelKey(battleTxt, "HOME_BATTLE");
    if (const GameManager* gm = GameManager::instance) {
        SetLabelFormat(homeWorldTxt, "HOME_WORLD", gm->currentWorld + 1);
        SetLabelFormat(bestWaveTxt, "ACHIEVE_TITLE_COMPLETE_WAVE", gm->bestWave);
    }
    SetLabelKey(unLockTxt, "HOME_UNLOCK_INFO");
    SetLabelKey(claimTxt, "IDLE_BAR_FULL");
    if (isFull) SetLabelKey(rwTimerTxt, "FULL");
    // The countdown is written again on the next frame, in the new language's form.
    shownSecondsLeft_ = -1;
}

void HomeView::ShowView() {
    ShowNow();
    SetLangText();
}

void HomeView::GoBattle() {
    GameManager* gm = GameManager::instance;
    // A second tap while home fades out would start the battle over and the tutorial's hint twice.
    if (!gm || gm->currentState != GAME_STATE::HOME_MENU) return;
    HideView();
    if (auto* homeTab = UiView(&UIManager::homeTab)) homeTab->HideView();
    if (auto* gameView = UiView(&UIManager::gameView)) {
        gameView->InitView();
        gameView->ShowView();
    }
    gm->InitGame();

    TutView* tut = UiView(&UIManager::tutView);
    if (!tut) return;
    PlayerPrefs::Transaction saving;  // the two steps' flags in one step
    if (tut->finishTut1 == 0) {
        tut->HideView();
        tut->finishTut1 = 1;
        PlayerPrefs::SetInt(SaveKey::Tut1, 1);
    }
    if (tut->finishTut2 == 0) {
        tut->StartCoroutine(tut->ShowTut2IE());
        PlayerPrefs::SetInt(SaveKey::Tut2, 1);
    }
}

void HomeView::ClaimRW() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    const std::int32_t gold = currentGoldClaim;
    const std::int32_t gems = currentGemsClaim;
    // The claim is saved as a whole, in one step: the empty bar, the gems and the gold on its
    // way (it lands a second later), so a crash neither pays it twice nor loses it.
    PlayerPrefs::Transaction saving;
    currentClaimTimer = 0.f;
    SaveTimer();
    gm->MoreGold(gold, CurrencySource::IdleClaim);
    gm->MoreGems(gems, CurrencySource::IdleClaim);
    ShowClaim();
    SetFull(false);
    shownSecondsLeft_ = -1;
}

void HomeView::SaveTimer() { PlayerPrefs::SetFloat(SaveKey::ClaimTimer, currentClaimTimer); }

void HomeView::ShowTWUpView() {
    if (auto* twUp = UiView(&UIManager::twUpView)) twUp->ShowView();
}

}  // namespace game
