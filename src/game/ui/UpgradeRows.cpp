/*
 * Fills a tab's container with upgrade rows and decides which of them the player sees.
 * LoadUpgradeRows builds the full set of rows once, refreshes their records, takes them all out of
 * the container and puts back only the unlocked ones in order. One index ties everything together:
 * rows[i], config[i] and the data manager's models[i] must describe the same upgrade, so none of
 * these lists may be reordered alone.
 */
#include "game/ui/UpgradeRows.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/widgets/RowStack.h"

namespace game {

namespace {

// Back to the state a freshly placed child has in its container.
void ResetPlacement(engine::Transform* t) {
    t->SetLocalPosition({0.f, 0.f, 0.f});
    t->SetLocalScale({1.f, 1.f, 1.f});
}

// Needs a valid template row, which LoadUpgradeRows checks first. The template becomes row 0 even
// when the configuration is empty.
void BuildRows(const UpgradeRowList& l, const std::vector<UpgradeItemData>& config) {
    std::vector<engine::Ref<UpgradeItem>>& rows = *l.rows;
    UpgradeItem* first = l.templateRow->get();
    ResetPlacement(first->transform());
    first->itemID = 0;
    rows.emplace_back(first);
    for (std::size_t i = 1; i < config.size(); ++i) {
        engine::GameObject* go = l.copy ? engine::Instantiate(*l.copy, engine::Vector3{}, 0.f) : nullptr;
        auto* row = go ? go->GetComponent<UpgradeItem>() : nullptr;
        if (!row) {
            // Stopping here instead of skipping keeps the rows gap-free, so position i still
            // matches config[i]. The list is then no longer empty, so later loads keep the shorter
            // list and do not retry.
            engine::Debug::LogWiringError("[UpgradeItem] the {} row copy has no UpgradeItem", l.what);
            break;
        }
        row->itemID = static_cast<std::int32_t>(i);
        go->transform()->SetParent(l.root->transform(), false);
        ResetPlacement(go->transform());
        rows.emplace_back(row);
    }
    // Rows are named after their upgrades, so a script can find one by name.
    for (std::size_t i = 0; i < rows.size() && i < config.size(); ++i)
        if (rows[i]) rows[i]->gameObject()->name = config[i].nameID;
}

}  // namespace

void LoadUpgradeRows(const UpgradeRowList& l) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->configManager || !gm->configManager->turretConfig || !gm->configManager->turretLockConfig ||
        !l.root || !l.rows) {
        engine::Debug::LogWiringError("[UpgradeItem] the {} list has no catalogue or no container to fill", l.what);
        return;
    }
    const std::vector<UpgradeItemData>& config = gm->configManager->turretConfig->ArrayOf(l.type);
    std::vector<engine::Ref<UpgradeItem>>& rows = *l.rows;
    if (rows.empty() && l.templateRow && *l.templateRow) BuildRows(l, config);
    // Locked rows are refreshed too, before the container is rearranged.
    UpdateUpgradeRows(rows, l.type);

    // Every row leaves the container first, so the loop below alone decides membership and order.
    // Detached rows stay reachable through the rows list.
    for (auto& row : rows) {
        if (!row) continue;
        row->gameObject()->SetActive(false);
        row->transform()->SetParent(nullptr, false);
    }
    const std::vector<ItemLock>& sets = gm->configManager->turretLockConfig->ListOf(l.type);
    // The bound is inclusive: unlockLevel 1 shows sets 0 and 1, a negative level shows none, and a
    // level past the last set shows them all.
    for (std::int32_t s = 0; s <= l.unlockLevel && s < static_cast<std::int32_t>(sets.size()); ++s)
        for (const std::string& name : sets[static_cast<std::size_t>(s)].attSet)
            for (std::size_t j = 0; j < rows.size() && j < config.size(); ++j) {
                if (config[j].nameID != name || !rows[j]) continue;
                engine::GameObject* go = rows[j]->gameObject();
                go->SetActive(true);
                go->transform()->SetParent(l.root->transform(), false);
                // Moving each match to the end makes the order of visits the order on screen; a
                // name listed twice ends up at its later place.
                go->transform()->SetAsLastSibling();
                ResetPlacement(go->transform());
            }
    // Runs last, once the children and their order are final.
    if (auto* stack = l.root->gameObject()->GetComponent<widgets::RowStack>()) stack->Arrange();
}

std::vector<UpgradeItem*> VisibleUpgradeRows(const engine::ui::RectTransform* root) {
    std::vector<UpgradeItem*> rows;
    if (!root) return rows;
    for (engine::Transform* child : root->transform()->children())
        if (auto* row = child->gameObject()->GetComponent<UpgradeItem>(); row && child->gameObject()->activeSelf())
            rows.push_back(row);
    return rows;
}

void ShowUpgradePage(engine::ui::CanvasGroup* page, bool shown) {
    if (!page) return;
    page->alpha = shown ? 1.f : 0.f;
    page->interactable = shown;
    page->blocksRaycasts = shown;
}

void UpdateUpgradeRows(const std::vector<engine::Ref<UpgradeItem>>& rows, UpgradeItemModel::TYPE type) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->dataManager) return;
    const auto& models = gm->dataManager->GetList(type);
    for (std::size_t i = 0; i < rows.size() && i < models.size(); ++i)
        if (rows[i]) rows[i]->InitView(models[i]);
}

}  // namespace game
