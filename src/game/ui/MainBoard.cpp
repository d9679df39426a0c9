/*
 * Drives the upgrade board through kBoardTabs, which maps a tab to its member pointers, so each
 * operation is written once instead of once per tab. Selecting a tab records it, switches the
 * page, loads its rows and moves the list back to the top. IniteView fills the summary bar, then
 * selects the attack tab exactly as a tap would, click sound included.
 */
#include "game/ui/MainBoard.h"

#include <fmt/format.h>

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeRows.h"
#include "game/ui/UpgradeTabs.h"
#include "game/ui/ViewAccess.h"

namespace game {

const std::vector<engine::Ref<UpgradeItem>>& MainBoard::Rows(Tab tab) const {
    return this->*TabOf(kBoardTabs, tab).rows;
}

std::vector<UpgradeItem*> MainBoard::VisibleRows(Tab tab) const {
    return VisibleUpgradeRows((this->*TabOf(kBoardTabs, tab).root).get());
}

void MainBoard::IniteView() {
    UpdateTextInBar();
    ClickAtkTab();
}

void MainBoard::UpdateTextInBar() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    // A missing turret leaves attack and hit points as they were; attack speed has its own source,
    // the data manager, and is still written.
    if (const TurretController* turret = gm->turretController.get()) {
        if (attackValueTxt) attackValueTxt->text = fmt::format("{}", turret->attack);
        if (hpValueTxt) hpValueTxt->text = fmt::format("{}", turret->HPMax);
    }
    if (attackSpeedValueTxt && gm->dataManager)
        attackSpeedValueTxt->text = fmt::format("{}", static_cast<float>(gm->dataManager->Value(Rows::ATK_SPEED)));
}

void MainBoard::Select(Tab tab) {
    PlaySfx(&AudioManager::btnClickSfx);
    selected_ = tab;
    SelectUpgradeTab(*this, kBoardTabs, tab);
    Load(tab);
    if (engine::ui::RectTransform* root = (this->*TabOf(kBoardTabs, tab).root).get()) {
        // Back to the top of the list; the sideways position stays.
        engine::Transform* t = root->transform();
        const engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, 0.f, p.z});
    }
}

void MainBoard::ActiveView(engine::ui::CanvasGroup* group, bool isActive) { ShowUpgradePage(group, isActive); }

void MainBoard::Load(Tab tab) {
    const GameManager* gm = GameManager::instance;
    // Without a game manager the unlock level passed on is 0.
    LoadUpgradeRows(UpgradeRowListOf(*this, kBoardTabs, tab, gm ? gm->wallet.UnlockLevel(tab) : 0));
}

void MainBoard::UpdateData(Tab tab) { UpdateUpgradeRows(this->*TabOf(kBoardTabs, tab).rows, tab); }

void MainBoard::SetLangUpgradeText() {
    // Goes through all of kUpgradeCategories, not just selected_, so pages out of sight are
    // refreshed too.
    for (Tab t : kUpgradeCategories) UpdateData(t);
}

}  // namespace game
