#include "game/ui/FactoryView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/math/Numbers.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"
#include "game/records/ConfigManager.h"
#include "game/records/ItemLock.h"
#include "game/records/TurretLockConfig.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeRows.h"
#include "game/ui/UpgradeTabs.h"
#include "game/ui/ViewAccess.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/RowStack.h"
#include "game/ui/ViewText.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;
using engine::ui::Text;

using V = FactoryView;

// The texts of a tab's unlock card.
struct UnlockTexts {
    Ref<Text> FactoryView::*name;
    Ref<Text> FactoryView::*des;
    Ref<Text> FactoryView::*price;
    Ref<Text> FactoryView::*text;
};
const UnlockTexts kUnlockTexts[] = {
    {&V::unlockAtkName, &V::unlockAtkDes, &V::unlockAtkPrice, &V::unlockAtkText},
    {&V::unlockHpName, &V::unlockHpDes, &V::unlockHpPrice, &V::unlockHpText},
    {&V::unlockResourceName, &V::unlockResourceDes, &V::unlockResourcePrice, &V::unlockResourceText},
    {&V::unlockAlliesName, &V::unlockAlliesDes, &V::unlockAlliesPrice, &V::unlockAlliesText},
};

const UnlockTexts& UnlockTextsOf(FactoryView::Tab tab) { return kUnlockTexts[static_cast<std::size_t>(tab)]; }

}  // namespace

void FactoryView::ActiveView(CanvasGroup* group, bool isActive) { ShowUpgradePage(group, isActive); }

const std::vector<ItemLock>& FactoryView::Sets(Tab tab) const {
    static const std::vector<ItemLock> none;
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->configManager || !gm->configManager->turretLockConfig) return none;
    return gm->configManager->turretLockConfig->ListOf(tab);
}

std::int32_t FactoryView::UnlockLevel(Tab tab) const {
    const GameManager* gm = GameManager::instance;
    const auto sets = static_cast<std::int32_t>(Sets(tab).size());
    if (!gm || sets == 0) return 0;
    // A level past the sets (or below 0) would index past the list.
    return std::clamp(gm->wallet.UnlockLevel(tab), 0, sets - 1);
}

GameObject* FactoryView::UnlockPanel(Tab tab) const {
    const Ref<Text>& name = this->*UnlockTextsOf(tab).name;
    engine::Transform* parent = name ? name->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

const std::vector<Ref<UpgradeItem>>& FactoryView::Rows(Tab tab) const { return this->*TabOf(kFactoryTabs, tab).rows; }

std::vector<UpgradeItem*> FactoryView::VisibleRows(Tab tab) const {
    return VisibleUpgradeRows((this->*TabOf(kFactoryTabs, tab).root).get());
}

void FactoryView::InitView() {
    for (Tab tab : kUpgradeCategories) (this->*TabOf(kFactoryTabs, tab).rows).clear();
    ClickAtkTab();
    UpdateTextInBar();
}

void FactoryView::SetLangText() {
    RefreshLangLabels(transform());
    SetLabelKey(factoryTxt, "TAB_FACTORY");
}

void FactoryView::SetLangUpgradeText() {
    for (Tab tab : kUpgradeCategories) ShowUnlock(tab);
    for (Tab tab : kUpgradeCategories) UpdateData(tab);
}

void FactoryView::UpdateData(Tab tab) { UpdateUpgradeRows(this->*TabOf(kFactoryTabs, tab).rows, tab); }

// What the next battle starts with: the turret takes its attack and hit points from the rows when
// a battle starts, and at home it may still hold the last battle's (bought with coin) or miss a
// level just bought with gold.
void FactoryView::UpdateTextInBar() {
    const GameManager* gm = GameManager::instance;
    const DataManager* data = gm ? gm->dataManager.get() : nullptr;
    if (!data) return;
    SetLabel(attackValueTxt, fmt::format("{}", static_cast<float>(data->Value(Rows::ATK))));
    SetLabel(hpValueTxt, fmt::format("{}", engine::RoundToInt(data->Value(Rows::HP))));
    SetLabel(attackSpeedValueTxt, fmt::format("{}", static_cast<float>(data->Value(Rows::ATK_SPEED))));
}

void FactoryView::ClickTab(Tab tab) {
    PlaySfx(&AudioManager::btnClickSfx);
    currentTab_ = tab;
    SelectUpgradeTab(*this, kFactoryTabs, tab);
    LoadItems(tab);
}

void FactoryView::LoadItems(Tab tab) {
    LoadUpgradeRows(UpgradeRowListOf(*this, kFactoryTabs, tab, UnlockLevel(tab)));

    const auto sets = static_cast<std::int32_t>(Sets(tab).size());
    if (UnlockLevel(tab) + 1 >= sets) {
        if (GameObject* panel = UnlockPanel(tab)) panel->SetActive(false);
    } else {
        ShowUnlock(tab);
    }
    RebuildLayout(tab);
}

void FactoryView::ShowUnlock(Tab tab) {
    const std::vector<ItemLock>& sets = Sets(tab);
    const std::size_t next = static_cast<std::size_t>(UnlockLevel(tab)) + 1;
    if (next >= sets.size()) return;
    const ItemLock& set = sets[next];
    const UnlockTexts& t = UnlockTextsOf(tab);
    const std::string lead = set.attSet.empty() ? std::string() : set.attSet.front();
    SetLabelKey(this->*t.name, lead + "_SET_NAME");
    SetLabelKey(this->*t.des, lead + "_SET_DES");
    SetLabel(this->*t.price, std::to_string(set.unlockPrice));
    SetLabelKey(this->*t.text, "UNLOCK");
    RebuildLayout(tab);
}

void FactoryView::Unlock(Tab tab) {
    GameManager* gm = GameManager::instance;
    const std::vector<ItemLock>& sets = Sets(tab);
    const std::int32_t level = UnlockLevel(tab);
    const std::size_t next = static_cast<std::size_t>(level) + 1;
    if (!gm || next >= sets.size()) return;  // every set is unlocked: the panel is hidden
    const std::int32_t price = sets[next].unlockPrice;
    if (gm->currentGold < price) {
        ShowNotice("ALERT_LACK_GOLD");
        return;
    }
    PlaySfx(&AudioManager::upgradeSfx);
    gm->PlayClickFx();  // sparks where the finger is, as on a row bought
    engine::PlayerPrefs::Transaction saving;  // the gold and the level in one step
    gm->SubGold(price, CurrencySource::Unlock);
    gm->wallet.SetUnlockLevel(tab, level + 1);
    // The new set's rows, and the next offer or, after the last set, no panel.
    LoadItems(tab);
}

void FactoryView::RebuildLayout(Tab tab) {
    RectTransform* root = (this->*TabOf(kFactoryTabs, tab).root).get();
    if (!root) return;
    // The list stacks its children itself: the unlock panel, shown or not, then the rows.
    if (auto* stack = root->gameObject()->GetComponent<widgets::RowStack>()) stack->Arrange();
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

}  // namespace game
