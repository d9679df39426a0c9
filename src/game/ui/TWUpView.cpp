#include "game/ui/TWUpView.h"

#include <string>

#include <fmt/format.h>

#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/ui/ViewText.h"

namespace game {

namespace {

// Large values as whole numbers, small ones with three significant digits (1.25, 0.05).
std::string ValueText(double value) {
    return value >= 100.0 || value <= -100.0 ? fmt::format("{:.0f}", value) : fmt::format("{:.3g}", value);
}

}  // namespace

void TWUpView::InitView() {
    const GameManager* gm = GameManager::instance;
    const DataManager* data = gm && gm->dataManager ? gm->dataManager.get() : nullptr;
    for (const StatLine& line : stats) {
        const std::vector<UpgradeItemModel>* rows = data ? &data->GetList(line.type) : nullptr;
        if (!rows || line.index < 0 || static_cast<std::size_t>(line.index) >= rows->size()) {
            SetLabel(line.valueTxt, "-");
            continue;
        }
        const UpgradeItemModel& row = (*rows)[static_cast<std::size_t>(line.index)];
        SetLabelKey(line.nameTxt, row.nameID);
        SetLabelFormat(line.valueTxt, "TWUP_LEVEL_VALUE", row.baseLevel, ValueText(row.currentValue));
    }
}

void TWUpView::SetLangText() {
    SetLabelKey(titleTxt, "TWUP_TITLE");
    SetLabelKey(closeTxt, "TWUP_CLOSE");
}

void TWUpView::ShowView() {
    BaseView::ShowView();
    SetLangText();
    InitView();
}

}  // namespace game
