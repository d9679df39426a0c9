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
#include "game/progression/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/progression/TurretConfig.h"
#include "game/progression/TurretLockConfig.h"
#include "game/settings/AudioManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/widgets/RowStack.h"

namespace game {

namespace {

constexpr MainBoard::Tab kTabs[] = {MainBoard::Tab::Attack, MainBoard::Tab::Defense, MainBoard::Tab::Resource,
                                    MainBoard::Tab::Allies};

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Back to the state a freshly placed child has in its container.
void ResetPlacement(engine::Transform* t) {
    t->SetLocalPosition({0.f, 0.f, 0.f});
    t->SetLocalScale({1.f, 1.f, 1.f});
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
    engine::ui::RectTransform* root = b.root->get();
    if (!gm || !gm->configManager || !gm->configManager->turretConfig || !gm->configManager->turretLockConfig || !root) {
        engine::Debug::LogWiringError("[MainBoard] the {} tab has no catalogue or no list to fill", TabName(tab));
        return;
    }
    const std::vector<UpgradeItemData>& config = gm->configManager->turretConfig->ArrayOf(b.type);
    std::vector<engine::Ref<UpgradeItem>>& list = *b.list;

    // The rows are built once, the first time the tab opens: the template row is row 0.
    if (list.empty() && *b.templateRow) {
        UpgradeItem* first = b.templateRow->get();
        ResetPlacement(first->transform());
        first->itemID = 0;
        list.emplace_back(first);
        for (std::size_t i = 1; i < config.size(); ++i) {
            engine::GameObject* go = engine::Instantiate(*b.copy, engine::Vector3{}, 0.f);
            auto* row = go ? go->GetComponent<UpgradeItem>() : nullptr;
            if (!row) {
                engine::Debug::LogWiringError("[MainBoard] the {} row copy has no UpgradeItem", TabName(tab));
                break;
            }
            row->itemID = static_cast<std::int32_t>(i);
            go->transform()->SetParent(root->transform(), false);
            ResetPlacement(go->transform());
            list.emplace_back(row);
        }
        // Rows are named after their upgrades, so a script can find one by name.
        for (std::size_t i = 0; i < list.size() && i < config.size(); ++i)
            if (list[i]) list[i]->gameObject()->name = config[i].nameID;
    }
    UpdateData(tab);

    for (auto& row : list) {
        if (!row) continue;
        row->gameObject()->SetActive(false);
        row->transform()->SetParent(nullptr, false);
    }
    const std::vector<ItemLock>& sets = gm->configManager->turretLockConfig->ListOf(b.type);
    const std::int32_t unlocked = gm->*b.unlockLevel;
    for (std::int32_t s = 0; s <= unlocked && s < static_cast<std::int32_t>(sets.size()); ++s)
        for (const std::string& name : sets[static_cast<std::size_t>(s)].attSet)
            for (std::size_t j = 0; j < list.size() && j < config.size(); ++j) {
                if (config[j].nameID != name || !list[j]) continue;
                engine::GameObject* go = list[j]->gameObject();
                go->SetActive(true);
                go->transform()->SetParent(root->transform(), false);
                go->transform()->SetAsLastSibling();
                ResetPlacement(go->transform());
            }
    if (auto* stack = root->gameObject()->GetComponent<widgets::RowStack>()) stack->Arrange();
}

void MainBoard::UpdateData(Tab tab) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->dataManager) return;
    const Binding b = Bind(tab);
    const auto& models = gm->dataManager->GetList(b.type);
    const auto& list = *b.list;
    for (std::size_t i = 0; i < list.size() && i < models.size(); ++i)
        if (list[i]) list[i]->InitView(models[i]);
}

void MainBoard::SetLangUpgradeText() {
    for (Tab t : kTabs) UpdateData(t);
}

}  // namespace game
