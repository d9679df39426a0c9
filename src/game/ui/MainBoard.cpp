#include "game/ui/MainBoard.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"
#include "game/settings/AudioManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeRows.h"
#include "game/ui/widgets/RowStack.h"

namespace game {

namespace {

constexpr MainBoard::Tab kTabs[] = {MainBoard::Tab::Attack, MainBoard::Tab::Defense, MainBoard::Tab::Resource,
                                    MainBoard::Tab::Allies};

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

MainBoard::Binding MainBoard::Bind(Tab tab) {
    switch (tab) {
        case Tab::Attack:
            return {&atkTabOn,         &atkTabOff,      &attackView,          &itemAttackObject,
                    &attackRowCopy,    &attackObjectRoot, &attackItemList,   UpgradeItemModel::TYPE::ATK,
                    &GameManager::turretUnlockAtkLevel};
        case Tab::Defense:
            return {&defenseTabOn, &defenseTabOff, &hpView,      &itemHpObject,
                    &hpRowCopy,    &hpObjectRoot,  &hpItemList, UpgradeItemModel::TYPE::HP,
                    &GameManager::turretUnlockHpLevel};
        case Tab::Resource:
            return {&resourceTabOn,   &resourceTabOff, &resourceView,      &itemResourceObject,
                    &resourceRowCopy, &coinObjectRoot, &resourceItemList, UpgradeItemModel::TYPE::COIN,
                    &GameManager::turretUnlockResourceLevel};
        case Tab::Allies:
            break;
    }
    return {&alliesTabOn,   &alliesTabOff,      &alliesView,       &itemAlliesObject,
            &alliesRowCopy, &allieseObjectRoot, &allieseItemList, UpgradeItemModel::TYPE::SATELLITE,
            &GameManager::turretUnlockAlliesLevel};
}

const char* MainBoard::TabName(Tab tab) {
    switch (tab) {
        case Tab::Attack: return "attack";
        case Tab::Defense: return "defence";
        case Tab::Resource: return "resource";
        case Tab::Allies: return "allies";
    }
    return "?";
}

const std::vector<engine::Ref<UpgradeItem>>& MainBoard::Rows(Tab tab) const {
    return *const_cast<MainBoard*>(this)->Bind(tab).list;
}

std::vector<UpgradeItem*> MainBoard::VisibleRows(Tab tab) const {
    std::vector<UpgradeItem*> rows;
    const engine::ui::RectTransform* root = const_cast<MainBoard*>(this)->Bind(tab).root->get();
    if (!root) return rows;
    for (engine::Transform* child : root->transform()->children())
        if (auto* row = child->gameObject()->GetComponent<UpgradeItem>(); row && child->gameObject()->activeSelf())
            rows.push_back(row);
    return rows;
}

void MainBoard::IniteView() {
    UpdateTextInBar();
    ClickAtkTab();
}

void MainBoard::UpdateTextInBar() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (const TurretController* turret = gm->turretController.get()) {
        if (attackValueTxt) attackValueTxt->text = fmt::format("{}", turret->attack);
        if (hpValueTxt) hpValueTxt->text = fmt::format("{}", turret->HPMax);
    }
    const auto* attack = gm->dataManager ? &gm->dataManager->turretAttackUpgradeData : nullptr;
    if (attackSpeedValueTxt && attack && attack->size() > 2)
        attackSpeedValueTxt->text = fmt::format("{}", static_cast<float>((*attack)[2].currentValue));
}

void MainBoard::Select(Tab tab) {
    if (AudioManager* audio = AudioManager::instance)
        if (audio->btnClickSfx) audio->btnClickSfx->Play();
    selected_ = tab;
    for (Tab t : kTabs) {
        const Binding b = Bind(t);
        SetActive(*b.on, t == tab);
        SetActive(*b.off, t != tab);
        ActiveView(b.page->get(), t == tab);
    }
    Load(tab);
    if (engine::ui::RectTransform* root = Bind(tab).root->get()) {
        // Back to the top of the list; the sideways position stays.
        engine::Transform* t = root->transform();
        const engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, 0.f, p.z});
    }
}

void MainBoard::ActiveView(engine::ui::CanvasGroup* group, bool isActive) {
    if (!group) return;
    group->alpha = isActive ? 1.f : 0.f;
    group->interactable = isActive;
    group->blocksRaycasts = isActive;
}

void MainBoard::Load(Tab tab) {
    const GameManager* gm = GameManager::instance;
    const Binding b = Bind(tab);
    UpgradeRowList list;
    list.rows = b.list;
    list.templateRow = b.templateRow;
    list.copy = b.copy;
    list.root = b.root->get();
    list.type = b.type;
    list.unlockLevel = gm ? gm->*b.unlockLevel : 0;
    list.what = TabName(tab);
    LoadUpgradeRows(list);
}

void MainBoard::UpdateData(Tab tab) {
    const Binding b = Bind(tab);
    UpdateUpgradeRows(*b.list, b.type);
}

void MainBoard::SetLangUpgradeText() {
    for (Tab t : kTabs) UpdateData(t);
}

}  // namespace game
