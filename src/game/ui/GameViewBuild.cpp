// The battle screen's layout, at 720 x 1280 from the top-left corner:
//   0 .. 300    the top bar on a shade: counters and the settings button, the hit-point bar with
//               the revive stock and the speed button, the wave banner with its progress
//   300 .. 800  the battlefield, with the four-times offer at its left edge when one is up
//   800 .. 1280 the upgrade board: summary bar, the selected tab's list, the four tabs
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/GameView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeTabs.h"
#include "game/ui/widgets/CountUp.h"
#include "game/ui/widgets/CurrencyCounter.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Pulse.h"
#include "game/ui/widgets/RowStack.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/TabBar.h"
#include "game/ui/widgets/UpgradePage.h"
#include "game/ui/widgets/UpgradeRow.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::TextAnchor;
using namespace widgets;

// In panel units: 800 + 480 = 1280, so the board ends exactly at the bottom edge of the layout.
// Change one of the two and the other has to follow.
constexpr float kBoardTop = 800.f;
constexpr float kBoardHeight = 480.f;
// Measured from the board's own corner, not the panel's. The list ends at 74 + 298 = 372, which
// leaves 8 units above the tab strip at 480 - 100 = 380, and 12 + 696 = 708 leaves the same
// 12-unit margin on the right as on the left.
constexpr float kListLeft = 12.f, kListTop = 74.f, kListWidth = 696.f, kListHeight = 298.f;
constexpr PageRect kPage{kListLeft, kListTop, kListWidth, kListHeight};

void BuildCounters(GameView& view, Transform* panel) {
    // In the home wallet's order: gold first, then the coin, all of it (the bank and this
    // battle's), which its caption says; the board shows this battle's coin on its own.
    view.goldTxt = BuildCurrencyCounter("GoldCounter", panel, "icon_gold_bar", 24.f, 16.f, 160.f).value;
    const CurrencyCounter coin = BuildCurrencyCounter("GoldBarCounter", panel, "icon_gold", 202.f, 16.f, 160.f);
    view.goldBarTxt = coin.value;
    // Under the coin's icon; a change floats up at the counter's other end.
    engine::ui::Text* total = Label("Caption", coin.root->transform(), style::kSmall, style::kTextSoft);
    PlaceIn(total->gameObject(), -8.f, 58.f, 80.f, 30.f);
    SetLangLabel(total, "HUD_COIN_TOTAL");
    view.gemTxt = BuildCurrencyCounter("GemCounter", panel, "icon_gem", 380.f, 16.f, 120.f).value;
    view.crystalTxt = BuildCurrencyCounter("CrystalCounter", panel, "icon_crystal", 518.f, 16.f, 94.f).value;

    engine::ui::Button* settings = IconButton("SettingBtn", panel, "ui_button_blue", "icon_gear", 56.f);
    PlaceIn(settings->gameObject(), 624.f, 10.f, style::kMinTouch, style::kMinTouch);
    settings->onClick.AddListener(&view, &GameView::ShowSetting);
    view.settingBtn = settings->gameObject();
}

void BuildHitPoints(GameView& view, Transform* panel) {
    GameObject* hp = Node("HitPoints", panel, 12.f, 106.f, 444.f, 64.f);
    view.turretHPSlider = ProgressBar("Bar", hp->transform(), "ui_bar_fill_red");
    PlaceIn(view.turretHPSlider->gameObject(), 36.f, 8.f, 408.f, 48.f);
    PlaceIn(Picture("Heart", hp->transform(), "icon_heart")->gameObject(), 0.f, 0.f, 64.f, 64.f);
    view.turretHpText = Outlined(Label("Value", hp->transform(), style::kBody, style::kTextLight));
    PlaceIn(view.turretHpText->gameObject(), 60.f, 8.f, 384.f, 48.f);
}

void BuildRevives(GameView& view, Transform* panel) {
    GameObject* stock = Node("Revives", panel, 466.f, 110.f, 148.f, 56.f);
    Fill(Panel("Pill", stock->transform(), "ui_pill")->gameObject());
    PlaceIn(Picture("Icon", stock->transform(), "icon_revive")->gameObject(), 4.f, 4.f, 48.f, 48.f);
    view.remainRetriveTxt = Label("Stock", stock->transform(), style::kSmall, style::kTextLight);
    PlaceIn(view.remainRetriveTxt->gameObject(), 48.f, 0.f, 96.f, 56.f);

    // The countdown's own object shows and hides with the refill, its pill with it.
    view.retriveTimerTxt = PillLabel("RefillTimer", panel, style::kSmall, style::kTextGold);
    PlaceIn(view.retriveTimerTxt->gameObject(), 466.f, 170.f, 148.f, 40.f);
}

void BuildSpeed(GameView& view, Transform* panel) {
    engine::ui::Button* speed = engine::ui::UIFactory::CreateButton("SpeedBtn", panel, "ui_button_orange");
    static_cast<engine::ui::Image*>(speed->targetGraphic.get())->type = engine::ui::Image::Type::Sliced;
    speed->colors = style::PressColors();
    PlaceIn(speed->gameObject(), 624.f, 116.f, style::kMinTouch, style::kMinTouch + 4.f);
    view.gameSpeedText = Outlined(Label("Caption", speed->transform(), style::kSmall, style::kTextLight));
    PlaceIn(view.gameSpeedText->gameObject(), 0.f, 6.f, style::kMinTouch, 30.f);
    view.gameSpeedValueText = Outlined(Label("Value", speed->transform(), style::kNumber, style::kTextLight));
    PlaceIn(view.gameSpeedValueText->gameObject(), 0.f, 34.f, style::kMinTouch, 40.f);
    speed->onClick.AddListener(&view, &GameView::ChangeGameSpeed);
}

void BuildWave(GameView& view, Transform* panel) {
    engine::ui::Image* banner = Panel("WaveBanner", panel, "ui_header");
    PlaceIn(banner->gameObject(), 200.f, 214.f, 320.f, 64.f);
    view.waveTxt =
        Outlined(Label("Caption", banner->transform(), style::kHeading, style::kTextLight, TextAnchor::MiddleRight));
    PlaceIn(view.waveTxt->gameObject(), 0.f, 0.f, 176.f, 58.f);
    view.waveValueTxt =
        Outlined(Label("Number", banner->transform(), style::kHeading, style::kTextLight, TextAnchor::MiddleLeft));
    PlaceIn(view.waveValueTxt->gameObject(), 180.f, 0.f, 130.f, 58.f);
    view.waveProgress = ProgressBar("WaveProgress", panel, "ui_bar_fill_gold");
    PlaceIn(view.waveProgress->gameObject(), 230.f, 282.f, 260.f, 24.f);
}

// The offer: a coin on golden rays with its caption, the video mark and the seconds left.
void BuildOffer(GameView& view, Transform* panel) {
    engine::ui::Image* hit = engine::ui::UIFactory::CreateImage("CoinX4Offer", panel, "ui_white");
    hit->color = engine::Color(1.f, 1.f, 1.f, 0.f);
    PlaceIn(hit->gameObject(), 16.f, 330.f, 168.f, 200.f);
    Transform* t = hit->transform();
    PlaceIn(Picture("Burst", t, "ui_burst")->gameObject(), 4.f, 0.f, 160.f, 160.f);
    engine::ui::Image* coin = Picture("Coin", t, "icon_gold");
    PlaceIn(coin->gameObject(), 36.f, 32.f, 96.f, 96.f);
    PlaceIn(Picture("Video", t, "icon_video")->gameObject(), 4.f, 4.f, 48.f, 48.f);
    engine::ui::Image* caption = Panel("Caption", t, "ui_pill");
    PlaceIn(caption->gameObject(), 0.f, 144.f, 168.f, 52.f);
    SetLangLabel(FillLabel("Text", caption->transform(), style::kSmall, style::kTextGold), "HUD_X4_COIN");
    engine::ui::Image* badge = Picture("Countdown", t, "ui_badge");
    PlaceIn(badge->gameObject(), 92.f, 0.f, 76.f, 52.f);  // wide enough for "10秒"
    view.rwCoinDisableTimerTxt = Outlined(FillLabel("Seconds", badge->transform(), style::kSmall, style::kTextLight));

    auto* button = hit->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = coin;
    button->colors = style::PressColors();
    button->onClick.AddListener(&view, &GameView::GetX4Gold);
    hit->gameObject()->AddComponent<Pulse>();
    view.coinX4Random = hit->gameObject();
    hit->gameObject()->SetActive(false);
}

}  // namespace

void BuildMainBoard(MainBoard& board, Transform& root) {
    Transform* t = &root;
    Fill(Panel("Frame", t, "ui_board")->gameObject());
    // The turret's figures, and the coin the rows below are bought with, where the finger is.
    constexpr float kChip = 166.f, kStep = 174.f;
    board.attackValueTxt = BuildStatChip("AttackStat", t, "icon_sword", 16.f, 14.f, kChip);
    board.hpValueTxt = BuildStatChip("HitPointStat", t, "icon_heart", 16.f + kStep, 14.f, kChip);
    board.attackSpeedValueTxt = BuildStatChip("AttackSpeedStat", t, "icon_lightning", 16.f + 2.f * kStep, 14.f, kChip);
    board.battleCoinTxt = BuildStatChip("BattleCoin", t, "icon_gold", 16.f + 3.f * kStep, 14.f, kChip);
    board.battleCoinTxt->color = style::kTextGold;
    AddCountUp(*board.battleCoinTxt);

    BuildUpgradeTabs(board, kBoardTabs, t, UpgradeItem::TYPE::IN_GAME, {kPage, 12.f, kBoardHeight - 100.f, 696.f, 92.f},
                     [](UpgradeCategory) {});
}

// The shade is built first, as the backdrop of the widgets that follow. It reaches down to 320, 20
// units past the end of the top bar.
void BuildGameView(GameView& view, Transform& panel) {
    Transform* p = &panel;
    PlaceIn(Picture("TopShade", p, "ui_top_shade")->gameObject(), 0.f, 0.f, 720.f, 320.f);
    BuildCounters(view, p);
    BuildHitPoints(view, p);
    BuildRevives(view, p);
    BuildSpeed(view, p);
    BuildWave(view, p);
    BuildOffer(view, p);

    // The node gives the board its own origin at panel height 800. The component must be added
    // before BuildMainBoard, which receives it by reference and writes its fields.
    GameObject* boardGo = Node("MainBoard", p, 0.f, kBoardTop, 720.f, kBoardHeight);
    view.mainBoard = boardGo->AddComponent<MainBoard>();
    BuildMainBoard(*view.mainBoard, *boardGo->transform());
}

}  // namespace game
