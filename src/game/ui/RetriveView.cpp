#include "game/ui/RetriveView.h"

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/ui/GameView.h"
#include "game/ui/ResultView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"

namespace game {

void RetriveView::InitView() {
    SetLabelKey(deadTxt, "DEAD_RESULT");
    SetLabelKey(notifyTxt, "REVIVAL_GUIDE");
    SetLabelKey(continueTxt, "REVIVAL_REFRESH_CONTINUE");
    SetLabelKey(continueBtnTxt, "REVIVAL_REFRESH_CONTINUE");
    offer_.Open();
}

void RetriveView::RetriveByRewardVideo() {
    if (!offer_.IsOpen()) return;
    offer_.VideoAsked();
    // The reward policy comes with the platform services; until then no video is offered.
}

void RetriveView::RetriveByRewardVideoCB() {
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[RetriveView] a revive video ended after the revive offer was closed: no revive");
        return;
    }
    offer_.Close();
    Revive(false);
}

void RetriveView::RetriveByGems() {
    const GameManager* gm = GameManager::instance;
    if (!gm || !offer_.IsOpen()) return;
    if (gm->currentGem < kReviveGems) {
        ShowNotice("ALERT_LACK_GEM");
        return;
    }
    offer_.Close();
    Revive(true);
}

void RetriveView::Revive(bool paidWithGems) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    HideView();
    gm->Retrive();
    if (paidWithGems) gm->SubGem(kReviveGems);
}

void RetriveView::Exit() {
    if (!offer_.Take()) return;
    auto showResult = [] {
        if (auto* result = UiView(&UIManager::resultView)) result->ShowView();
    };
    engine::ui::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        isShow = false;
        showResult();
        return;
    }
    engine::Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f, kExitFade)
        .SetEase(engine::Ease::Linear)
        .SetTarget(group)
        .OnComplete([this, group, showResult] {
            group->alpha = 0.f;
            group->interactable = false;
            group->blocksRaycasts = false;
            isShow = false;
            showResult();
        });
}

}  // namespace game
