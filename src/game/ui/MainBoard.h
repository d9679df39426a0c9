#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/progression/UpgradeItemModel.h"
#include "game/records/UpgradeCategory.h"

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UpgradeItem;

// The in-battle upgrade board: four tabs (attack, defence, resource, allies), each a page with a
// scrolling list of rows. A tab's rows are built the first time it is opened, one per configured
// upgrade of its kind, and kept; every opening refreshes them and shows only the rows of the sets
// unlocked in the factory, in the order of the sets. A summary bar above shows the turret's
// attack, hit points and attack speed.
class MainBoard : public engine::Component {
public:
    // The board's tabs are the catalogue's categories.
    using Tab = UpgradeCategory;

    engine::Ref<engine::GameObject> atkTabOn, atkTabOff;
    engine::Ref<engine::GameObject> defenseTabOn, defenseTabOff;
    engine::Ref<engine::GameObject> resourceTabOn, resourceTabOff;
    engine::Ref<engine::GameObject> alliesTabOn, alliesTabOff;
    // Each tab's template row, which becomes row 0 of its list.
    engine::Ref<UpgradeItem> itemAttackObject, itemHpObject, itemResourceObject, itemAlliesObject;
    engine::Ref<engine::ui::RectTransform> attackObjectRoot, hpObjectRoot, coinObjectRoot, allieseObjectRoot;
    engine::Ref<engine::ui::CanvasGroup> attackView, hpView, resourceView, alliesView;
    std::vector<engine::Ref<UpgradeItem>> attackItemList, hpItemList, resourceItemList, allieseItemList;
    engine::Ref<engine::ui::Text> attackValueTxt, hpValueTxt, attackSpeedValueTxt;
    // The battle's coin, the money the board's rows are bought with, beside the summary.
    engine::Ref<engine::ui::Text> battleCoinTxt;
    // What instantiating a tab's template row makes: a copy of it.
    engine::Template attackRowCopy, hpRowCopy, resourceRowCopy, alliesRowCopy;

    void IniteView();
    void UpdateTextInBar();
    void ClickAtkTab() { Select(Tab::ATK); }
    void ClickDefenseTab() { Select(Tab::HP); }
    void ClickResourceTab() { Select(Tab::COIN); }
    void ClickAlliesTab() { Select(Tab::SATELLITE); }
    void ActiveView(engine::ui::CanvasGroup* group, bool isActive);
    void LoadAttackItem() { Load(Tab::ATK); }
    void LoadHPItem() { Load(Tab::HP); }
    void LoadResourceItem() { Load(Tab::COIN); }
    void LoadAlliesItem() { Load(Tab::SATELLITE); }
    void UpdateAttackData() { UpdateData(Tab::ATK); }
    void UpdateHpData() { UpdateData(Tab::HP); }
    void UpdateResourceData() { UpdateData(Tab::COIN); }
    void UpdateAlliesData() { UpdateData(Tab::SATELLITE); }
    void SetLangUpgradeText();

    Tab selectedTab() const { return selected_; }
    // The rows of a tab, indexed by itemID.
    const std::vector<engine::Ref<UpgradeItem>>& Rows(Tab tab) const;
    // The rows of a tab a player can see now, top to bottom.
    std::vector<UpgradeItem*> VisibleRows(Tab tab) const;

private:
    void Select(Tab tab);
    void Load(Tab tab);
    void UpdateData(Tab tab);

    Tab selected_ = Tab::ATK;
};

// The board's widgets inside `board`, a rectangle at the bottom of the battle screen.
void BuildMainBoard(MainBoard& board, engine::Transform& root);

}  // namespace game
