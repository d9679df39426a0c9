/*
 * Builds a dialog of stat lines and fills it from the upgrade rows held by DataManager.
 * BuildTWUpView creates the widgets once and stores each line's labels in the view's stats,
 * together with the category and index of the row it stands for. Each ShowView then rewrites the
 * fixed labels and has InitView look the rows up again by that pair, so no row pointer or value is
 * kept between showings.
 */
#include "game/ui/TWUpView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/ViewText.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

void TWUpView::InitView() {
    const GameManager* gm = GameManager::instance;
    const DataManager* data = gm && gm->dataManager ? gm->dataManager.get() : nullptr;
    for (const StatLine& line : stats) {
        const std::vector<UpgradeItemModel>* rows = data ? &data->GetList(line.type) : nullptr;
        // The checks run left to right, so the list size is read only once a list exists. A line
        // without a row shows "-" as its value, while its name and level keep their earlier text.
        if (!rows || line.index < 0 || static_cast<std::size_t>(line.index) >= rows->size()) {
            SetLabel(line.valueTxt, "-");
            continue;
        }
        const UpgradeItemModel& row = (*rows)[static_cast<std::size_t>(line.index)];
        SetLabelKey(line.nameTxt, row.nameID);
        SetLabelFormat(line.levelTxt, "TWUP_LEVEL", row.baseLevel);
        // The upgrade rows use the same formatter, so a figure reads alike in both places: 0.05
        // under CRIT_CHANCE becomes "5%".
        SetLabel(line.valueTxt, UpgradeItem::ValueText(row.nameID, row.currentValue));
    }
}

void TWUpView::SetLangText() {
    RefreshLangLabels(transform());
    SetLabelKey(titleTxt, "TWUP_TITLE");
    SetLabelKey(closeTxt, "TWUP_CLOSE");
}

void TWUpView::ShowView() {
    BaseView::ShowView();
    SetLangText();
    InitView();
}

void BuildTWUpView(TWUpView& view, engine::Transform& panel) {
    using namespace widgets;
    using T = UpgradeItemModel::TYPE;
    // The array order is the order on screen, while index picks the row within its category: the
    // second line reads ATK row 2. The icon is fixed here but the name comes from the row, so
    // reordered rows would end up beside the wrong icon.
    struct Line {
        T type;
        std::int32_t index;
        const char* icon;
    };
    // The turret's main figures: attack, rate and range, hit points, regeneration and shield, the
    // allies and their damage.
    const Line lines[] = {{T::ATK, 0, "icon_sword"},    {T::ATK, 2, "icon_lightning"},   {T::ATK, 1, "icon_arrow_up"},
                          {T::HP, 0, "icon_heart"},     {T::HP, 1, "icon_plus"},         {T::HP, 7, "icon_shield"},
                          {T::SATELLITE, 0, "icon_allies"}, {T::SATELLITE, 1, "icon_star"}};
    constexpr float kWidth = 620.f, kLine = 64.f;
    // The height follows the number of lines: eight take 512 units, and the button's height and
    // 150 units of margins are added.
    constexpr float kHeight = 110.f + kLine * std::size(lines) + style::kButtonHeight + 40.f;
    DialogFrame frame = BuildDialogFrame(&panel, 200.f, kWidth, kHeight);
    view.titleTxt = frame.title;
    frame.close->onClick.AddListener(static_cast<BaseView*>(&view), &BaseView::HideView);
    engine::Transform* body = frame.body->transform();
    const float bodyWidth = kWidth - 2.f * style::kPadding;
    float top = 30.f;
    for (const Line& line : lines) {
        engine::GameObject* row = Node("Stat", body, 0.f, top, bodyWidth, kLine - 8.f);
        Fill(Panel("Back", row->transform(), "ui_pill")->gameObject());
        PlaceIn(Picture("Icon", row->transform(), line.icon)->gameObject(), 10.f, 4.f, 48.f, 48.f);
        TWUpView::StatLine stat;
        stat.type = line.type;
        stat.index = line.index;
        stat.nameTxt = Label("Name", row->transform(), style::kBody, style::kTextLight, engine::ui::TextAnchor::MiddleLeft);
        PlaceIn(stat.nameTxt->gameObject(), 70.f, 0.f, 270.f, kLine - 8.f);
        stat.levelTxt = Label("Level", row->transform(), style::kSmall, style::kTextSoft, engine::ui::TextAnchor::MiddleLeft);
        PlaceIn(stat.levelTxt->gameObject(), 290.f, 0.f, 120.f, kLine - 8.f);
        stat.valueTxt = Label("Value", row->transform(), style::kBody, style::kTextGold, engine::ui::TextAnchor::MiddleRight);
        PlaceIn(stat.valueTxt->gameObject(), 400.f, 0.f, bodyWidth - 420.f, kLine - 8.f);
        // Lines are appended, so the view must come in with no stats.
        view.stats.push_back(stat);
        top += kLine;
    }
    LabelButton close = BigButton("CloseButton", body, "ui_button_blue", style::kHeading);
    // After eight lines top is 30 + 512 = 542, which puts the button at 558, centred across the
    // body.
    PlaceIn(close.button->gameObject(), (bodyWidth - 280.f) / 2.f, top + 16.f, 280.f, style::kButtonHeight);
    view.closeTxt = close.label;
    close.button->onClick.AddListener(static_cast<BaseView*>(&view), &BaseView::HideView);
}

}  // namespace game
