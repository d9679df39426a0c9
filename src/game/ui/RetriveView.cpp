/*
 * Offers a revive for a rewarded video or for gems, or lets the player give up, with one offer
 * deciding which choice counts. InitView writes the texts and opens the offer. The video route
 * marks the request and waits for its callback, while the gem route goes ahead at once; both
 * finish in Revive, which hides the view and has the game manager revive the player. Exit fades
 * the view out with its own tween and only then shows the result.
 */
#include "game/ui/RetriveView.h"

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/ui/GameView.h"
#include "game/ui/ResultView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "game/text/LangLabel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/ui/widgets/RewardParts.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

void RetriveView::InitView() {
    SetLabelKey(deadTxt, "DEAD_RESULT");
    SetLabelKey(notifyTxt, "REVIVAL_GUIDE");
    SetLabelKey(continueTxt, "REVIVAL_REFRESH_CONTINUE");
    SetLabelKey(continueBtnTxt, "REVIVAL_REFRESH_CONTINUE");
    if (const GameManager* gm = GameManager::instance) SetLabelFormat(remainTxt, "REVIVAL_LEFT", gm->remainRetrive);
    RefreshLangLabels(transform());
    // Each filling of the view starts a fresh offer, so a video asked for in an earlier one can no
    // longer revive.
    offer_.Open();
}

void RetriveView::RetriveByRewardVideo() {
    if (!offer_.IsOpen()) return;
    // The offer is left open while the video runs. If the player pays gems or gives up in the
    // meantime, the callback finds it closed and does nothing but log.
    offer_.VideoAsked();
    AskRewardedVideo(AdsControl::REWARD_TYPE::RETRIVE);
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
    // Tested before the offer closes, so a player short of gems can still choose the video or give
    // up. Holding exactly kReviveGems is enough.
    if (gm->currentGem < kReviveGems) {
        ShowNotice("ALERT_LACK_GEM");
        return;
    }
    offer_.Close();
    Revive(true);
}

// Does not look at the offer itself: both callers close it first, which keeps a second tap during
// the fade from reviving twice.
void RetriveView::Revive(bool paidWithGems) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    HideView();
    engine::PlayerPrefs::Transaction saving;  // the revive spent and its gems in one step
    if (auto* gameView = UiView(&UIManager::gameView)) gameView->GetRetrive();
    gm->Retrive();
    if (paidWithGems) gm->SubGem(kReviveGems, CurrencySource::Revive);
}

void RetriveView::Exit() {
    // Taken before the fade starts, so a video reward or another tap arriving during it has no
    // effect.
    if (!offer_.Take()) return;
    auto showResult = [] {
        if (auto* result = UiView(&UIManager::resultView)) result->ShowView();
    };
    engine::ui::CanvasGroup* group = canvasGroup.get();
    // With no canvas group there is nothing to fade, so the result follows at once.
    if (!group) {
        isShow = false;
        showResult();
        return;
    }
    // The fade starts from the present alpha, so giving up halfway through a fade-in does not jump
    // to full opacity. The callbacks hold plain pointers to the group and the view, which both
    // have to outlive the tween.
    engine::Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f, kExitFade)
        .SetEase(engine::Ease::Linear)
        .SetTarget(group)
        .OnComplete([this, group, showResult] {
            group->alpha = 0.f;
            group->interactable = false;
            // Until this point the fading view still catches taps; it lets go of them before the
            // result opens.
            group->blocksRaycasts = false;
            isShow = false;
            showResult();
        });
}

void BuildRetriveView(RetriveView& view, engine::Transform& panel) {
    using namespace widgets;
    using engine::ui::TextAnchor;
    constexpr float kWidth = 620.f, kHeight = 720.f;
    DialogFrame frame = BuildDialogFrame(&panel, 240.f, kWidth, kHeight);
    view.deadTxt = frame.title;
    frame.close->onClick.AddListener(&view, &RetriveView::Exit);  // closing is giving up
    engine::Transform* body = frame.body->transform();
    const float width = kWidth - 2.f * style::kPadding;
    BuildRewardPicture(body, "revive_heart", width, 24.f, 180.f);
    view.notifyTxt = Label("Guide", body, style::kBody, style::kTextLight, TextAnchor::MiddleCenter);
    view.notifyTxt->enableWordWrapping = true;
    PlaceIn(view.notifyTxt->gameObject(), 10.f, 226.f, width - 20.f, 84.f);
    view.remainTxt = Label("RevivesLeft", body, style::kBody, style::kTextGold);
    PlaceIn(view.remainTxt->gameObject(), 0.f, 316.f, width, 44.f);
    // The two ways to revive: a video, or the gem price.
    const float half = (width - style::kGap) / 2.f;
    constexpr float kButtonsTop = 380.f;
    LabelButton video = BigButton("VideoButton", body, "ui_button_orange", style::kHeading);
    PlaceIn(video.button->gameObject(), 0.f, kButtonsTop, half, style::kButtonHeight);
    PlaceIn(Picture("Video", video.button->transform(), "icon_video")->gameObject(), 18.f, 18.f, 52.f, 52.f);
    // Starts the label's area at 66, beside the video icon that spans 18 to 70, so the text
    // centres in the space that is left.
    engine::ui::RectTransform::Of(video.label->gameObject())->SetOffsetMin({66.f, 10.f});
    view.continueBtnTxt = video.label;
    view.rewardBtn = video.button;
    video.button->onClick.AddListener(&view, &RetriveView::RetriveByRewardVideo);

    LabelButton gems = BigButton("GemButton", body, "ui_button_purple", style::kHeading);
    PlaceIn(gems.button->gameObject(), width - half, kButtonsTop, half, style::kButtonHeight);
    view.continueTxt = gems.label;
    // Keeps the label out of the right-hand 130 units, where the gem and the price stand.
    engine::ui::RectTransform::Of(gems.label->gameObject())->SetOffsetMax({-130.f, -2.f});
    engine::Transform* g = gems.button->transform();
    PlaceIn(Picture("Gem", g, "icon_gem")->gameObject(), half - 132.f, 16.f, 56.f, 56.f);
    engine::ui::Text* price = Outlined(Label("Price", g, style::kTitle, style::kTextLight, TextAnchor::MiddleLeft));
    PlaceIn(price->gameObject(), half - 72.f, 2.f, 64.f, 80.f);
    // The same constant is tested in RetriveByGems and charged in Revive, so the price shown is
    // the price paid.
    price->text = std::to_string(RetriveView::kReviveGems);
    view.gemBtn = gems.button;
    gems.button->onClick.AddListener(&view, &RetriveView::RetriveByGems);

    LabelButton giveUp = BigButton("GiveUpButton", body, "ui_button_gray", style::kHeading);
    PlaceIn(giveUp.button->gameObject(), (width - 280.f) / 2.f, kButtonsTop + 128.f, 280.f, style::kButtonHeight);
    SetLangLabel(giveUp.label, "REVIVAL_GIVE_UP");
    // Shares its handler with the dialog's close button, so both ways of leaving lead to the
    // battle's result.
    giveUp.button->onClick.AddListener(&view, &RetriveView::Exit);
}

}  // namespace game
