// The home panel's layout, at 720 x 1280 from the top-left corner (the tab bar's view draws the
// wallet across 0 .. 100 and the tabs across 1130 .. 1280 over it):
//   110 .. 330   the world ribbon and the best wave
//   330 .. 640   the turret on its pedestal (a tap opens its card), the boost button beside it
//   650 .. 900   the idle reward: bar and countdown, what a claim pays now, the claim button
//   920 .. 1110  the battle button and the unlock hint
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/BoostButton.h"
#include "game/ui/HomeView.h"
#include "game/ui/widgets/HomeScreen.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Pulse.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::TextAnchor;
using namespace widgets;

constexpr float kWidth = engine::ui::kReferenceWidth;

void BuildWorldBanner(HomeView& view, Transform* panel) {
    view.homeWorldTxt = BuildTitleRibbon(panel);

    engine::ui::Image* pill = Panel("BestWave", panel, "ui_pill");
    PlaceIn(pill->gameObject(), (kWidth - 380.f) / 2.f, 248.f, 380.f, 60.f);
    PlaceIn(Picture("Icon", pill->transform(), "icon_wave")->gameObject(), 14.f, 6.f, 48.f, 48.f);
    view.bestWaveTxt = Label("Value", pill->transform(), style::kBody, style::kTextGold);
    PlaceIn(view.bestWaveTxt->gameObject(), 64.f, 0.f, 300.f, 60.f);
}

void BuildTurret(HomeView& view, Transform* panel) {
    PlaceIn(Picture("Pedestal", panel, "home_pedestal")->gameObject(), (kWidth - 440.f) / 2.f, 470.f, 440.f, 170.f);
    // The turret is its own button: a tap opens its card.
    engine::ui::Button* turret = engine::ui::UIFactory::CreateButton("TurretButton", panel, "home_turret");
    turret->colors = style::PressColors();
    PlaceIn(turret->gameObject(), (kWidth - 300.f) / 2.f, 322.f, 300.f, 300.f);
    turret->onClick.AddListener(&view, &HomeView::ShowTWUpView);
    engine::ui::Text* caption = PillLabel("Caption", panel, style::kSmall, style::kTextLight);
    PlaceIn(caption->gameObject(), (kWidth - 150.f) / 2.f, 590.f, 150.f, 44.f);
    SetLangLabel(caption, "HOME_TURRET_INFO");

    engine::ui::Button* boost = IconButton("BoostButton", panel, "ui_button_purple", "icon_lightning", 56.f);
    PlaceIn(boost->gameObject(), 590.f, 360.f, 100.f, 100.f);
    auto* countdown = boost->gameObject()->AddComponent<BoostButton>();
    countdown->cowntDownTimer = 300.f;
    boost->onClick.AddListener(countdown, &BoostButton::ActiveTimer);
    engine::ui::Text* label = Label("Label", boost->transform(), style::kSmall, style::kTextLight);
    PlaceIn(label->gameObject(), -10.f, 100.f, 120.f, 34.f);
    SetLangLabel(label, "HOME_BOOST");
    countdown->timerText = PillLabel("Timer", boost->transform(), style::kSmall, style::kTextGold);
    // Under the button, and inside the screen's margin (the button sits near the right edge).
    PlaceIn(countdown->timerText->gameObject(), -30.f, 136.f, 144.f, 40.f);
    countdown->timerText->gameObject()->SetActive(false);
}

void BuildIdleReward(HomeView& view, Transform* panel) {
    engine::ui::Image* card = Panel("IdleReward", panel, "ui_panel");
    PlaceIn(card->gameObject(), 30.f, 652.f, kWidth - 60.f, 248.f);
    Transform* t = card->transform();
    PlaceIn(Picture("Gold", t, "gold_pile")->gameObject(), 16.f, 24.f, 150.f, 114.f);
    engine::ui::Text* title = Label("Title", t, style::kHeading, style::kTextLight, TextAnchor::MiddleLeft);
    PlaceIn(title->gameObject(), 180.f, 18.f, 300.f, 48.f);
    SetLangLabel(title, "IDLE_REWARD_TITLE");

    // The time left sits on a pill of its own beside the bar, readable whatever the bar shows.
    view.timerSlider = ProgressBar("Bar", t, "ui_bar_fill_gold");
    PlaceIn(view.timerSlider->gameObject(), 180.f, 76.f, 264.f, 44.f);
    view.rwTimerTxt = PillLabel("Countdown", t, style::kSmall, style::kTextLight);
    PlaceIn(view.rwTimerTxt->gameObject(), 452.f, 72.f, 168.f, 52.f);

    // What a claim pays now.
    PlaceIn(Picture("GoldIcon", t, "icon_gold_bar")->gameObject(), 180.f, 138.f, 48.f, 48.f);
    view.goldTxt = Label("GoldValue", t, style::kNumber, style::kTextGold, TextAnchor::MiddleLeft);
    PlaceIn(view.goldTxt->gameObject(), 232.f, 138.f, 110.f, 48.f);
    PlaceIn(Picture("GemIcon", t, "icon_gem")->gameObject(), 180.f, 190.f, 44.f, 44.f);
    view.gemsTxt = Label("GemValue", t, style::kNumber, style::kTextLight, TextAnchor::MiddleLeft);
    PlaceIn(view.gemsTxt->gameObject(), 232.f, 188.f, 110.f, 48.f);

    LabelButton claim = BigButton("ClaimButton", t, "ui_button_green", style::kHeading);
    PlaceIn(claim.button->gameObject(), 400.f, 136.f, 220.f, style::kButtonHeight);
    view.claimTxt = claim.label;
    claim.button->onClick.AddListener(&view, &HomeView::ClaimRW);
    // A full bar's claim breathes.
    view.claimPulse = claim.button->gameObject()->AddComponent<Pulse>();
    view.claimPulse->SetEnabled(false);
}

void BuildBattleButton(HomeView& view, Transform* panel) {
    constexpr float kButtonWidth = 420.f, kButtonHeight = 128.f;
    LabelButton battle = BigButton("BattleButton", panel, "ui_button_orange", style::kTitle);
    PlaceIn(battle.button->gameObject(), (kWidth - kButtonWidth) / 2.f, 926.f, kButtonWidth, kButtonHeight);
    view.battleTxt = battle.label;
    battle.button->onClick.AddListener(&view, &HomeView::GoBattle);

    view.unLockTxt = Label("UnlockHint", panel, style::kSmall, style::kTextLight);
    PlaceIn(view.unLockTxt->gameObject(), 40.f, 1066.f, kWidth - 80.f, 40.f);
}

}  // namespace

void BuildHomeView(HomeView& view, Transform& panel) {
    BuildHomeBackdrop(&panel);
    BuildWorldBanner(view, &panel);
    BuildTurret(view, &panel);
    BuildIdleReward(view, &panel);
    BuildBattleButton(view, &panel);
}

}  // namespace game
