/*
 * Settles a finished battle once, shows its figures and pays its earnings through a single offer.
 * ShowView leads to InitView, which runs Settle when the current battle has not been settled yet;
 * the outcome is then kept in fields, because settling a win moves the game manager on to the next
 * world. Claim takes the offer directly, while ClaimX2 only asks for a video and ClaimX2CB pays
 * when its reward arrives. Either way the offer closes before the payment and the return home.
 */
#include "game/ui/ResultView.h"

#include <string>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/platform/ads/AdsControl.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "game/text/LangLabel.h"
#include "game/waves/EnemyGenerator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/ui/widgets/RewardParts.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

using engine::PlayerPrefs;

void ResultView::ShowView() {
    // An unclaimed result of the same battle may be shown again, so the open offer is part of the
    // test. settled_ is needed as well, since settledBattle_ starts at 0 and could match a battle
    // count before anything was settled.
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
    // Further calls for the same battle only redraw from the stored fields, without adding the
    // bonus or advancing the world again.
    if (!settled_ || settledBattle_ != gm->battleCount) Settle();

    SetLabel(waveProgressTxt, fmt::format("{}/{}", waves_, waveCount_));
    // With 12 of 40 waves done the bar stands at 0.3. When the world is unknown waveCount_ is 0,
    // and the bar is set empty instead of dividing by zero.
    if (waveProgressSlider)
        waveProgressSlider->SetValueWithoutNotify(waveCount_ > 0 ? static_cast<float>(waves_) / static_cast<float>(waveCount_)
                                                                 : 0.f);
    SetLabel(worldIDxt, std::to_string(worldID_));
    RefreshLangLabels(transform());
    // A lost battle keeps the plain "battle over"; a won world says so.
    SetLabelKey(finishTxt, won_ ? "RESULT_WIN" : "LAB_FINISH");
    if (ribbon) ribbon->sprite = won_ ? "ui_header" : "ui_header_gray";
    if (picture) picture->sprite = won_ ? "trophy" : "result_defeat";
    if (rays) rays->gameObject()->SetActive(won_);
    SetLabelFormat(bestWaveTxt, "GAME_OVER_BEST_WAVE", gm->bestWave);
    SetLabelKey(receiveRewardTxt, "GO_CLAIM_REWARD");
    SetLabelKey(receivex2RewardTxt, "GO_CLAIM_REWARD_X2");
    SetLabel(goldValueTxt, std::to_string(gm->goldInGame));
    SetLabel(gemValueTxt, std::to_string(gm->gemsInGame));
    StartCoroutine(ShowInterstitalIE());
}

void ResultView::RefreshEarnings() {
    const GameManager* gm = GameManager::instance;
    // Once the offer is taken or another battle has begun, the amounts stay as they are, so a new
    // battle's coin never appears on an old result.
    if (!gm || !offer_.IsOpen() || settledBattle_ != gm->battleCount) return;
    SetLabel(goldValueTxt, std::to_string(gm->goldInGame));
    SetLabel(gemValueTxt, std::to_string(gm->gemsInGame));
}

// The caller has to check GameManager::instance first, as it is used here without a test. Waves
// and world are read before a win changes currentWorld, so the view names the world just played
// and not the next one.
void ResultView::Settle() {
    GameManager* gm = GameManager::instance;
    settled_ = true;
    settledBattle_ = gm->battleCount;

    const EnemyGenerator* generator = gm->enemyGenerator.get();
    // currentWorld is a zero-based index: with 10 worlds 9 is known and 10 is not. Its sign is
    // tested before the cast to an unsigned type.
    const bool worldKnown = generator && gm->currentWorld >= 0 &&
                            static_cast<std::size_t>(gm->currentWorld) < generator->levelData.size();
    const EnemyInWorld* world = worldKnown ? &generator->levelData[static_cast<std::size_t>(gm->currentWorld)] : nullptr;
    waves_ = generator ? generator->currentWave : 0;
    waveCount_ = world ? static_cast<std::int32_t>(world->listEnemyWave.size()) : 0;
    // An unknown world is shown by its index plus one, so index 2 reads as world 3.
    worldID_ = world ? world->worldID : gm->currentWorld + 1;

    PlayerPrefs::Transaction saving;  // the best wave and the next world in one step
    const std::int32_t savedBest = PlayerPrefs::GetInt(SaveKey::BestWave);
    // With a saved best of 20, reaching 23 stores 23, while reaching 15 leaves the save alone and
    // puts 20 back into the game manager for the label.
    if (waves_ >= savedBest) {
        PlayerPrefs::SetInt(SaveKey::BestWave, waves_);
        gm->bestWave = waves_;
    } else {
        gm->bestWave = savedBest;
    }

    gm->CalBonusReward();

    // Kept in a field so that a later redraw does not depend on the game's state at that time.
    won_ = gm->currentState == GAME_STATE::WIN;
    if (won_) {
        // After the last world the player plays it again: the world number never points past the
        // worlds there are, so home never shows one that does not exist.
        const std::int32_t next = generator ? generator->WorldInRange(gm->currentWorld + 1) : gm->currentWorld + 1;
        // Only a generator can return the same number; the fallback without one adds 1 each time.
        if (next == gm->currentWorld)
            engine::Debug::Log("[ResultView] world {} was the last one: it is played again", gm->currentWorld + 1);
        gm->currentWorld = next;
        PlayerPrefs::SetInt(SaveKey::World, gm->currentWorld);
    }
    // Opened last, when the bonus has been worked out. The new serial also cuts off a video asked
    // for in an earlier battle.
    offer_.Open();
}

engine::Routine ResultView::ShowInterstitalIE() {
    co_await engine::WaitForSeconds(1.f);
    // The policy applies its own guards (a minute into a battle, a minute between two).
    if (AdsControl* ads = AdsControl::Instance()) ads->ShowInterstital();
}

void ResultView::Claim() {
    GameManager* gm = GameManager::instance;
    // The manager is tested first, so that a missing one does not use up the offer. Take then
    // turns away a second tap.
    if (!gm || !offer_.Take()) return;
    gm->GetRWGameOver();
    gm->BackToHome();
}

void ResultView::ClaimX2() {
    if (!offer_.IsOpen()) return;
    // Marked before the request, so that even a reward delivered during the call finds its offer.
    // The offer stays open meanwhile: the player can still take the plain claim, and the video's
    // reward then pays nothing.
    offer_.VideoAsked();
    AskRewardedVideo(AdsControl::REWARD_TYPE::X2GOLD_GAME_OVER);
}

void ResultView::ClaimX2CB() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[ResultView] a double-claim reward arrived with no battle result waiting for it: "
                                  "nothing paid");
        return;
    }
    // TakeVideoReward uses up the video but leaves the offer open, so it must be closed here or
    // the plain claim could pay as well.
    offer_.Close();
    gm->GetRWGameOverX2();
    gm->BackToHome();
}

void BuildResultView(ResultView& view, engine::Transform& panel) {
    using namespace widgets;
    using engine::ui::TextAnchor;
    constexpr float kWidth = 640.f, kHeight = 780.f;
    DialogFrame frame = BuildDialogFrame(&panel, 220.f, kWidth, kHeight);
    view.finishTxt = frame.title;
    frame.close->gameObject()->SetActive(false);  // the battle's earnings are claimed, not closed
    engine::Transform* body = frame.body->transform();
    const float width = kWidth - 2.f * style::kPadding;
    const RewardPicture picture = BuildRewardPicture(body, "trophy", width, 30.f, 170.f);
    view.picture = picture.picture;
    view.rays = picture.rays;
    view.ribbon = frame.ribbon;

    // The world and the waves: captions on the left, figures on the right of two pills.
    const float half = (width - style::kGap) / 2.f;
    const char* captions[] = {"RESULT_WORLD", "RESULT_WAVES"};
    // Pointers to the view's own fields, so the loop below fills them directly.
    engine::Ref<engine::ui::Text>* figures[] = {&view.worldIDxt, &view.waveProgressTxt};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* pill = Node(i == 0 ? "World" : "Waves", body, i * (half + style::kGap), 226.f, half, 64.f);
        Fill(Panel("Pill", pill->transform(), "ui_pill")->gameObject());
        engine::ui::Text* caption = Label("Caption", pill->transform(), style::kBody, style::kTextSoft, TextAnchor::MiddleLeft);
        PlaceIn(caption->gameObject(), 22.f, 0.f, 130.f, 64.f);
        SetLangLabel(caption, captions[i]);
        *figures[i] = Label("Value", pill->transform(), style::kHeading, style::kTextLight, TextAnchor::MiddleRight);
        // The value ends at 130 + half - 152, which is 22 short of the pill's right edge and
        // matches the caption's inset on the left.
        PlaceIn((*figures[i])->gameObject(), 130.f, 0.f, half - 152.f, 64.f);
    }
    view.waveProgressSlider = ProgressBar("WaveProgress", body, "ui_bar_fill_green");
    PlaceIn(view.waveProgressSlider->gameObject(), 0.f, 304.f, width, 36.f);
    view.bestWaveTxt = Label("BestWave", body, style::kBody, style::kTextGold);
    PlaceIn(view.bestWaveTxt->gameObject(), 0.f, 350.f, width, 48.f);

    const Amount coin = BuildAmount("Coin", body, "icon_gold", 0.f, 410.f, half);
    view.goldValueTxt = coin.value;
    SetLangLabel(coin.caption, "RESULT_COIN");
    // width - half equals half plus the gap, so the gems line up with the right-hand pill above.
    const Amount gems = BuildAmount("Gems", body, "icon_gem", width - half, 410.f, half);
    view.gemValueTxt = gems.value;
    SetLangLabel(gems.caption, "GEM");
    const ClaimButtons buttons = BuildClaimButtons(body, 560.f, width);
    view.receiveRewardTxt = buttons.claim.label;
    view.receivex2RewardTxt = buttons.claimX2.label;
    buttons.claim.button->onClick.AddListener(&view, &ResultView::Claim);
    buttons.claimX2.button->onClick.AddListener(&view, &ResultView::ClaimX2);
}

}  // namespace game
