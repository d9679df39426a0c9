/*
 * Runs the store screen: free gems for a rewarded video, and a lucky chest bought with gems. One
 * offer covers a visit; ShowView opens it, HideView closes it, and both purchases check it before
 * acting. A bought chest is rolled here, then handed to RewardView, which saves, shows and pays
 * it. The lumo buttons are switched off while the store is up and put back from the states
 * InitView recorded.
 */
#include "game/ui/StoreView.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/ui/RewardView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "game/ui/widgets/HomeScreen.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGeometry.h"

namespace game {

// Records which lumo buttons are on, with false for an empty reference. It has to run while they
// are in their normal state: a record taken after ShowView has hidden them would bring none back.
void StoreView::InitView() {
    if (moreGemBtn) moreGemBtn->gameObject()->SetActive(true);
    if (lumoButtons.empty()) return;
    std::vector<bool> states(lumoButtons.size(), false);
    for (std::size_t i = 0; i < lumoButtons.size(); ++i)
        if (lumoButtons[i]) states[i] = lumoButtons[i]->activeSelf();
    lumoButtonsOriginalState = std::move(states);
}

void StoreView::SetLangText() {
    RefreshLangLabels(transform());
    SetLabelKey(freeGemsTxt, "STORE_FREE_GEM");
    SetLabelKey(gemsTxt, "GEM");
    SetLabelKey(getTxt, "CLAIM_TX");
    SetLabelKey(specialTxt, "STORE_SPECIAL_OFFER_TITLE");
    SetLabelKey(luckyChestTxt, "LUCKY_CHEST");
}

void StoreView::ShowView() {
    BaseView::ShowView();
    HideLumoButtons();
    if (!offer_.IsOpen()) offer_.Open();
}

void StoreView::HideView() {
    BaseView::HideView();
    ShowLumoButtons();
    // A video that ends after this finds no open offer, and GetFreeGemsCB then pays nothing.
    offer_.Close();
}

// Only asks for the video; the gems are added in GetFreeGemsCB once the reward arrives.
void StoreView::GetFreeGems() {
    if (!offer_.IsOpen()) return;
    offer_.VideoAsked();
    AskRewardedVideo(AdsControl::REWARD_TYPE::GEMS_REWARD);
}

void StoreView::GetFreeGemsCB() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // The manager is checked first, so a reward is not used up when there is nobody to pay it. The
    // offer is not closed here, and the player stays in the store.
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[StoreView] a free-gems reward arrived after the store was left or already paid: "
                                  "nothing paid");
        return;
    }
    PlaySfx(&AudioManager::goldRWSfx);
    gm->MoreGems(kFreeGems, CurrencySource::FreeGems);
}

void StoreView::OpenChest() {
    GameManager* gm = GameManager::instance;
    RewardView* reward = UiView(&UIManager::rewardView);
    // A tap on a store that is already on its way out buys nothing.
    if (!gm || !reward || !offer_.IsOpen()) return;
    // Holding exactly kChestPrice gems is enough. The refusal comes before the offer is closed, so
    // the store stays usable after the notice.
    if (gm->currentGem < kChestPrice) {
        ShowNotice("ALERT_LACK_GEM");
        return;
    }
    // Closed before anything is bought, so a second tap during the fade stops at the check above.
    offer_.Close();
    // Range leaves out its upper end for integers, so the + 1 lets 999 gold, and 8 gems below, be
    // drawn.
    const std::int32_t gold = engine::Random::Range(RewardView::kMinGold, RewardView::kMaxGold + 1);
    const std::int32_t gems = engine::Random::Range(RewardView::kMinGems, RewardView::kMaxGems + 1);
    // Must come before KeepChest, which saves the totals held by the reward view.
    reward->InitValue(gold, gems);
    // The chest and its price in one step: a crash leaves both or neither.
    engine::PlayerPrefs::Transaction saving;
    // The transaction opened above lasts until the function returns, so the saved chest and the
    // SubGem call share it.
    reward->KeepChest();
    gm->SubGem(kChestPrice, CurrencySource::Chest);
    reward->ShowView();
    // Also restores the lumo buttons, and closes the offer again, which was already closed above.
    HideView();
}

void StoreView::HideLumoButtons() {
    for (auto& button : lumoButtons)
        if (button) button->SetActive(false);
}

// Puts each button back to its recorded state, and does nothing if InitView recorded none. The
// list may have changed length since: with 3 buttons and 2 states, the first two are restored and
// the third is left alone.
void StoreView::ShowLumoButtons() {
    if (lumoButtons.empty() || !lumoButtonsOriginalState) return;
    const std::size_t n = std::min(lumoButtons.size(), lumoButtonsOriginalState->size());
    for (std::size_t i = 0; i < n; ++i)
        if (lumoButtons[i]) lumoButtons[i]->SetActive((*lumoButtonsOriginalState)[i]);
}

namespace {

using engine::Transform;
using engine::ui::TextAnchor;
using namespace widgets;

// A cream card across the screen, `height` tall at `top`.
Transform* Card(const char* name, Transform* panel, float top, float height) {
    engine::ui::Image* card = Panel(name, panel, "ui_panel_light");
    // 30 px of margin on each side, hence the 60 taken off the width.
    PlaceIn(card->gameObject(), 30.f, top, engine::ui::kReferenceWidth - 60.f, height);
    return card->transform();
}

// A button of an offer with an icon before its label.
LabelButton OfferButton(const char* name, Transform* card, const char* sprite, const char* icon, float left, float top,
                        float width) {
    LabelButton b = BigButton(name, card, sprite, style::kHeading);
    PlaceIn(b.button->gameObject(), left, top, width, style::kButtonHeight);
    PlaceIn(Picture("Icon", b.button->transform(), icon)->gameObject(), 22.f, 18.f, 52.f, 52.f);
    // Moves the label's left edge to 72 px, beside the icon that spans 22 to 74, so the text does
    // not run under it.
    engine::ui::RectTransform::Of(b.label->gameObject())->SetOffsetMin({72.f, 10.f});
    return b;
}

void BuildFreeGems(StoreView& view, Transform* panel) {
    Transform* card = Card("FreeGems", panel, 250.f, 330.f);
    view.freeGemsTxt = Label("Title", card, style::kHeading, style::kTextDark, TextAnchor::MiddleLeft);
    PlaceIn(view.freeGemsTxt->gameObject(), 36.f, 24.f, 400.f, 52.f);
    PlaceIn(Picture("Gems", card, "gem_pile")->gameObject(), 30.f, 90.f, 240.f, 192.f);
    engine::ui::Text* amount = Label("Amount", card, style::kTitle, style::kTextDark, TextAnchor::MiddleLeft);
    PlaceIn(amount->gameObject(), 300.f, 100.f, 110.f, 64.f);
    // Built from the constant that GetFreeGemsCB pays, so the amount shown and the amount paid
    // cannot drift apart.
    amount->text = "× " + std::to_string(StoreView::kFreeGems);
    view.gemsTxt = Label("Unit", card, style::kBody, style::kTextMuted, TextAnchor::MiddleLeft);
    PlaceIn(view.gemsTxt->gameObject(), 420.f, 106.f, 200.f, 56.f);

    LabelButton get = OfferButton("FreeGemsButton", card, "ui_button_green", "icon_video", 300.f, 196.f, 320.f);
    view.getTxt = get.label;
    get.button->onClick.AddListener(&view, &StoreView::GetFreeGems);
    // Kept so that InitView can switch the button on.
    view.moreGemBtn = engine::ui::RectTransform::Of(get.button->gameObject());
}

void BuildLuckyChest(StoreView& view, Transform* panel) {
    // The free-gems card ends at 250 + 330 = 580, so this one starts 30 px below it.
    Transform* card = Card("LuckyChest", panel, 610.f, 480.f);
    engine::ui::Image* ribbon = Panel("Ribbon", card, "ui_header");
    // The negative top lifts the ribbon 30 px out of the card, just filling the gap between the
    // cards.
    PlaceIn(ribbon->gameObject(), 150.f, -30.f, 360.f, 76.f);
    view.specialTxt = Outlined(FillLabel("Title", ribbon->transform(), style::kHeading, style::kTextLight));

    PlaceIn(Picture("Glow", card, "ui_burst")->gameObject(), 10.f, 40.f, 340.f, 340.f);
    PlaceIn(Picture("Chest", card, "chest_open")->gameObject(), 40.f, 90.f, 280.f, 245.f);
    view.luckyChestTxt = Label("Name", card, style::kHeading, style::kTextDark, TextAnchor::MiddleLeft);
    PlaceIn(view.luckyChestTxt->gameObject(), 360.f, 100.f, 260.f, 52.f);
    engine::ui::Text* what = Label("Contents", card, style::kSmall, style::kTextMuted, TextAnchor::UpperLeft);
    what->enableWordWrapping = true;
    PlaceIn(what->gameObject(), 360.f, 160.f, 260.f, 110.f);
    SetLangLabel(what, "LUCKY_CHEST_DES");
    for (int i = 0; i < 2; ++i) {
        const char* icons[] = {"icon_gold_bar", "icon_gem"};
        // Typed by hand: a change to the gold or gem limits in RewardView must be repeated here.
        const char* ranges[] = {"50 – 999", "1 – 8"};
        PlaceIn(Picture("Icon", card, icons[i])->gameObject(), 360.f, 260.f + 50.f * i, 44.f, 44.f);
        engine::ui::Text* range = Label("Range", card, style::kBody, style::kTextDark, TextAnchor::MiddleLeft);
        // The text box is 4 px taller than the icon and starts 2 px higher, so both share a centre
        // line, 282 in the first row and 332 in the second.
        PlaceIn(range->gameObject(), 412.f, 258.f + 50.f * i, 200.f, 48.f);
        range->text = ranges[i];
    }

    // The left edge centres the 260 px button in the card, whose width is kReferenceWidth - 60.
    LabelButton open = OfferButton("OpenChestButton", card, "ui_button_purple", "icon_gem",
                                   (engine::ui::kReferenceWidth - 60.f - 260.f) / 2.f, 370.f, 260.f);
    open.label->text = std::to_string(StoreView::kChestPrice);
    open.button->onClick.AddListener(&view, &StoreView::OpenChest);
}

}  // namespace

// Fills the view's text and button fields, so it belongs before InitView and SetLangText, which
// skip or lack what is not yet there.
void BuildStoreView(StoreView& view, Transform& panel) {
    BuildHomeBackdrop(&panel);
    SetLangLabel(BuildTitleRibbon(&panel), "TAB_STORE");
    BuildFreeGems(view, &panel);
    BuildLuckyChest(view, &panel);
}

}  // namespace game
