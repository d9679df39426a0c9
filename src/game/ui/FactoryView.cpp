#include "game/ui/FactoryView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/records/ItemLock.h"
#include "game/records/TurretLockConfig.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeRows.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/widgets/LangLabel.h"
#include "game/ui/widgets/RowStack.h"
#include "game/ui/ViewText.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;
using engine::ui::Text;

// What sets one tab apart from the others: its widgets, its category and its unlock level.
struct TabBinding {
    Ref<GameObject> FactoryView::*tabOn;
    Ref<GameObject> FactoryView::*tabOff;
    Ref<CanvasGroup> FactoryView::*page;
    Ref<UpgradeItem> FactoryView::*templateRow;
    engine::Template FactoryView::*copy;
    Ref<RectTransform> FactoryView::*root;
    std::vector<Ref<UpgradeItem>> FactoryView::*rows;
    Ref<Text> FactoryView::*unlockName;
    Ref<Text> FactoryView::*unlockDes;
    Ref<Text> FactoryView::*unlockPrice;
    Ref<Text> FactoryView::*unlockText;
    UpgradeItemModel::TYPE type;
    std::int32_t GameManager::*unlockLevel;
    std::string_view saveKey;
};

using V = FactoryView;
using T = UpgradeItemModel::TYPE;
const TabBinding kTabs[] = {
    {&V::atkTabOn, &V::atkTabOff, &V::attackView, &V::itemAttackObject, &V::attackRowCopy, &V::attackObjectRoot,
     &V::attackItemList, &V::unlockAtkName, &V::unlockAtkDes, &V::unlockAtkPrice, &V::unlockAtkText, T::ATK,
     &GameManager::turretUnlockAtkLevel, SaveKey::TurretUnlockAtkLevel},
    {&V::defenseTabOn, &V::defenseTabOff, &V::hpView, &V::itemHpObject, &V::hpRowCopy, &V::hpObjectRoot,
     &V::hpItemList, &V::unlockHpName, &V::unlockHpDes, &V::unlockHpPrice, &V::unlockHpText, T::HP,
     &GameManager::turretUnlockHpLevel, SaveKey::TurretUnlockHpLevel},
    {&V::resourceTabOn, &V::resourceTabOff, &V::resourceView, &V::itemResourceObject, &V::resourceRowCopy,
     &V::coinObjectRoot, &V::resourceItemList, &V::unlockResourceName, &V::unlockResourceDes,
     &V::unlockResourcePrice, &V::unlockResourceText, T::COIN, &GameManager::turretUnlockResourceLevel,
     SaveKey::TurretUnlockResourceLevel},
    {&V::alliesTabOn, &V::alliesTabOff, &V::alliesView, &V::itemAlliesObject, &V::alliesRowCopy,
     &V::alliesObjectRoot, &V::alliesItemList, &V::unlockAlliesName, &V::unlockAlliesDes, &V::unlockAlliesPrice,
     &V::unlockAlliesText, T::SATELLITE, &GameManager::turretUnlockAlliesLevel, SaveKey::TurretUnlockAlliesLevel},
};

const char* kTabNames[] = {"attack", "defence", "resource", "allies"};

const TabBinding& Binding(FactoryView::Tab tab) { return kTabs[static_cast<std::size_t>(tab)]; }

constexpr FactoryView::Tab kAllTabs[] = {FactoryView::Tab::ATTACK, FactoryView::Tab::DEFENSE,
                                         FactoryView::Tab::RESOURCE, FactoryView::Tab::ALLIES};

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void FactoryView::ActiveView(CanvasGroup* group, bool isActive) {
    if (!group) return;
    group->alpha = isActive ? 1.f : 0.f;
    group->interactable = isActive;
    group->blocksRaycasts = isActive;
}

const std::vector<ItemLock>& FactoryView::Sets(Tab tab) const {
    static const std::vector<ItemLock> none;
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->configManager || !gm->configManager->turretLockConfig) return none;
    return gm->configManager->turretLockConfig->ListOf(Binding(tab).type);
}

std::int32_t FactoryView::UnlockLevel(Tab tab) const {
    const GameManager* gm = GameManager::instance;
    const auto sets = static_cast<std::int32_t>(Sets(tab).size());
    if (!gm || sets == 0) return 0;
    // A level past the sets (or below 0) would index past the list.
    return std::clamp(gm->*Binding(tab).unlockLevel, 0, sets - 1);
}

GameObject* FactoryView::UnlockPanel(Tab tab) const {
    const Ref<Text>& name = this->*Binding(tab).unlockName;
    engine::Transform* parent = name ? name->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

const std::vector<Ref<UpgradeItem>>& FactoryView::Rows(Tab tab) const { return this->*Binding(tab).rows; }

std::vector<UpgradeItem*> FactoryView::VisibleRows(Tab tab) const {
    std::vector<UpgradeItem*> rows;
    const RectTransform* root = (this->*Binding(tab).root).get();
    if (!root) return rows;
    for (engine::Transform* child : root->transform()->children())
        if (auto* row = child->gameObject()->GetComponent<UpgradeItem>(); row && child->gameObject()->activeSelf())
            rows.push_back(row);
    return rows;
}

void FactoryView::InitView() {
    for (Tab tab : kAllTabs) (this->*Binding(tab).rows).clear();
    ClickAtkTab();
    UpdateTextInBar();
}

void FactoryView::SetLangText() {
    widgets::RefreshLangLabels(transform());
    SetLabelKey(factoryTxt, "TAB_FACTORY");
}

void FactoryView::SetLangUpgradeText() {
    for (Tab tab : kAllTabs) ShowUnlock(tab);
    for (Tab tab : kAllTabs) UpdateData(tab);
}

void FactoryView::UpdateData(Tab tab) { UpdateUpgradeRows(this->*Binding(tab).rows, Binding(tab).type); }

void FactoryView::UpdateTextInBar() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (const TurretController* turret = gm->turretController.get()) {
        SetLabel(attackValueTxt, fmt::format("{}", turret->attack));
        SetLabel(hpValueTxt, fmt::format("{}", turret->HPMax));
    }
    const DataManager* data = gm->dataManager.get();
    if (data && data->turretAttackUpgradeData.size() > 2)
        SetLabel(attackSpeedValueTxt, fmt::format("{}", static_cast<float>(data->turretAttackUpgradeData[2].currentValue)));
}

void FactoryView::ClickTab(Tab tab) {
    PlaySfx(&AudioManager::btnClickSfx);
    currentTab_ = tab;
    for (Tab t : kAllTabs) {
        const TabBinding& b = Binding(t);
        SetActive(this->*b.tabOn, t == tab);
        SetActive(this->*b.tabOff, t != tab);
        ActiveView((this->*b.page).get(), t == tab);
    }
    LoadItems(tab);
}

void FactoryView::LoadItems(Tab tab) {
    const TabBinding& b = Binding(tab);
    UpgradeRowList list;
    list.rows = &(this->*b.rows);
    list.templateRow = &(this->*b.templateRow);
    list.copy = &(this->*b.copy);
    list.root = (this->*b.root).get();
    list.type = b.type;
    list.unlockLevel = UnlockLevel(tab);
    list.what = kTabNames[static_cast<std::size_t>(tab)];
    LoadUpgradeRows(list);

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
    const TabBinding& b = Binding(tab);
    const std::string lead = set.attSet.empty() ? std::string() : set.attSet.front();
    SetLabelKey(this->*b.unlockName, lead + "_SET_NAME");
    SetLabelKey(this->*b.unlockDes, lead + "_SET_DES");
    SetLabel(this->*b.unlockPrice, std::to_string(set.unlockPrice));
    SetLabelKey(this->*b.unlockText, "UNLOCK");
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
    gm->SubGold(price);
    const TabBinding& b = Binding(tab);
    gm->*b.unlockLevel = level + 1;
    engine::PlayerPrefs::SetInt(b.saveKey, level + 1);
    // The new set's rows, and the next offer or, after the last set, no panel.
    LoadItems(tab);
}

void FactoryView::RebuildLayout(Tab tab) {
    RectTransform* root = (this->*Binding(tab).root).get();
    if (!root) return;
    // The list stacks its children itself: the unlock panel, shown or not, then the rows.
    if (auto* stack = root->gameObject()->GetComponent<widgets::RowStack>()) stack->Arrange();
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

}  // namespace game
