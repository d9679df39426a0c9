#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/UpgradeItemModel.h"
#include "game/records/UpgradeCategory.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
}

namespace game {

struct ItemLock;
class UpgradeItem;

// The factory of the home screen: gold buys permanent upgrades on four tabs (attack, defence,
// resource, allies), and each tab's unlock panel sells the tab's next upgrade set. A set bought
// here shows its rows here and on the in-battle board of the next battle.
class FactoryView : public BaseView {
public:
    // The factory's tabs are the catalogue's categories.
    using Tab = UpgradeCategory;

    engine::Ref<engine::GameObject> atkTabOn, atkTabOff, defenseTabOn, defenseTabOff;
    engine::Ref<engine::GameObject> resourceTabOn, resourceTabOff, alliesTabOn, alliesTabOff;
    engine::Ref<engine::ui::CanvasGroup> attackView, hpView, resourceView, alliesView;
    // Each tab's template row (of type FACTORY), which becomes row 0 of its list.
    engine::Ref<UpgradeItem> itemAttackObject, itemHpObject, itemResourceObject, itemAlliesObject;
    engine::Ref<engine::ui::RectTransform> attackObjectRoot, hpObjectRoot, coinObjectRoot, alliesObjectRoot;
    std::vector<engine::Ref<UpgradeItem>> attackItemList, hpItemList, resourceItemList, alliesItemList;
    engine::Ref<engine::ui::Text> unlockAtkName, unlockAtkDes, unlockAtkPrice, unlockAtkText;
    engine::Ref<engine::ui::Text> unlockHpName, unlockHpDes, unlockHpPrice, unlockHpText;
    engine::Ref<engine::ui::Text> unlockResourceName, unlockResourceDes, unlockResourcePrice, unlockResourceText;
    engine::Ref<engine::ui::Text> unlockAlliesName, unlockAlliesDes, unlockAlliesPrice, unlockAlliesText;
    engine::Ref<engine::ui::Text> attackValueTxt, hpValueTxt, attackSpeedValueTxt;
    engine::Ref<engine::ui::Text> factoryTxt;
    // What instantiating a tab's template row makes: a copy of it.
    engine::Template attackRowCopy, hpRowCopy, resourceRowCopy, alliesRowCopy;

    void Start() override { InitView(); }
    void Update() override {}
    // Opens the attack tab (building its rows) and fills the summary bar.
    void InitView() override;
    void SetLangText() override;
    // After a language change: the unlock offers and the rows are written again.
    void SetLangUpgradeText();
    // The turret's attack, hit points and rate of fire.
    void UpdateTextInBar();

    void ClickAtkTab() { ClickTab(Tab::ATK); }
    void ClickDefenseTab() { ClickTab(Tab::HP); }
    void ClickResourceTab() { ClickTab(Tab::COIN); }
    void ClickAlliesTab() { ClickTab(Tab::SATELLITE); }
    void LoadAttackItem() { LoadItems(Tab::ATK); }
    void LoadHpItem() { LoadItems(Tab::HP); }
    void LoadResourceItem() { LoadItems(Tab::COIN); }
    void LoadAlliesItem() { LoadItems(Tab::SATELLITE); }
    void UpdateAttackData() { UpdateData(Tab::ATK); }
    void UpdateHpData() { UpdateData(Tab::HP); }
    void UpdateResourceData() { UpdateData(Tab::COIN); }
    void UpdateAlliesData() { UpdateData(Tab::SATELLITE); }
    void ShowUnlockAtk() { ShowUnlock(Tab::ATK); }
    void ShowUnlockHp() { ShowUnlock(Tab::HP); }
    void ShowUnlockResource() { ShowUnlock(Tab::COIN); }
    void ShowUnlockAllies() { ShowUnlock(Tab::SATELLITE); }
    void UnlockAtk() { Unlock(Tab::ATK); }
    void UnlockHp() { Unlock(Tab::HP); }
    void UnlockResource() { Unlock(Tab::COIN); }
    void UnlockAllies() { Unlock(Tab::SATELLITE); }
    // Sets alpha to 1 or 0 and both input switches to `isActive`, at once.
    static void ActiveView(engine::ui::CanvasGroup* group, bool isActive);

    // The family operations behind the named ones.
    void ClickTab(Tab tab);
    void LoadItems(Tab tab);
    void UpdateData(Tab tab);
    void ShowUnlock(Tab tab);
    void Unlock(Tab tab);

    // The tab's unlock level as the factory uses it: within 0 and the last set of the tab.
    std::int32_t UnlockLevel(Tab tab) const;
    // The tab's unlock panel: the object that holds its name text.
    engine::GameObject* UnlockPanel(Tab tab) const;
    // The rows of a tab, by itemID, and the ones a player can see now, top to bottom.
    const std::vector<engine::Ref<UpgradeItem>>& Rows(Tab tab) const;
    std::vector<UpgradeItem*> VisibleRows(Tab tab) const;
    Tab CurrentTab() const { return currentTab_; }

private:
    // The saved unlock sets of a tab (empty without a configuration).
    const std::vector<ItemLock>& Sets(Tab tab) const;
    // Forces the layout of the tab's row container now.
    void RebuildLayout(Tab tab);

    Tab currentTab_ = Tab::ATK;
};

// The factory's widgets on its full-screen panel: title, summary bar, the four tabs' pages with
// their unlock cards and rows, and the tab buttons.
void BuildFactoryView(FactoryView& view, engine::Transform& panel);

}  // namespace game
