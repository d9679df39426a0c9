#pragma once
// The four tabs of the board's and of the factory's upgrade lists: the fields of each view that
// make a tab, and their building, one way for both.
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/ui/FactoryView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/UpgradeRows.h"
#include "game/ui/widgets/TabBar.h"
#include "game/ui/widgets/UpgradePage.h"

namespace game {

inline const UpgradeTabs<MainBoard> kBoardTabs = {
    {&MainBoard::atkTabOn, &MainBoard::atkTabOff, &MainBoard::attackView, &MainBoard::itemAttackObject,
     &MainBoard::attackRowCopy, &MainBoard::attackObjectRoot, &MainBoard::attackItemList},
    {&MainBoard::defenseTabOn, &MainBoard::defenseTabOff, &MainBoard::hpView, &MainBoard::itemHpObject,
     &MainBoard::hpRowCopy, &MainBoard::hpObjectRoot, &MainBoard::hpItemList},
    {&MainBoard::resourceTabOn, &MainBoard::resourceTabOff, &MainBoard::resourceView, &MainBoard::itemResourceObject,
     &MainBoard::resourceRowCopy, &MainBoard::coinObjectRoot, &MainBoard::resourceItemList},
    {&MainBoard::alliesTabOn, &MainBoard::alliesTabOff, &MainBoard::alliesView, &MainBoard::itemAlliesObject,
     &MainBoard::alliesRowCopy, &MainBoard::allieseObjectRoot, &MainBoard::allieseItemList},
};

inline const UpgradeTabs<FactoryView> kFactoryTabs = {
    {&FactoryView::atkTabOn, &FactoryView::atkTabOff, &FactoryView::attackView, &FactoryView::itemAttackObject,
     &FactoryView::attackRowCopy, &FactoryView::attackObjectRoot, &FactoryView::attackItemList},
    {&FactoryView::defenseTabOn, &FactoryView::defenseTabOff, &FactoryView::hpView, &FactoryView::itemHpObject,
     &FactoryView::hpRowCopy, &FactoryView::hpObjectRoot, &FactoryView::hpItemList},
    {&FactoryView::resourceTabOn, &FactoryView::resourceTabOff, &FactoryView::resourceView,
     &FactoryView::itemResourceObject, &FactoryView::resourceRowCopy, &FactoryView::coinObjectRoot,
     &FactoryView::resourceItemList},
    {&FactoryView::alliesTabOn, &FactoryView::alliesTabOff, &FactoryView::alliesView, &FactoryView::itemAlliesObject,
     &FactoryView::alliesRowCopy, &FactoryView::alliesObjectRoot, &FactoryView::alliesItemList},
};

// Where the pages and the bar of tabs below them sit, in from the parent's top-left corner.
struct UpgradeTabsPlace {
    widgets::PageRect page;
    float barLeft, barTop, barWidth, barHeight;
};

// Each category's page of rows on `parent`, in the categories' order, each followed by what
// `besidePage(category)` adds to it; then the bar of the four tabs, whose looks go to the view's
// fields and whose taps to its Click...Tab operations.
template <class View, class BesidePage>
void BuildUpgradeTabs(View& view, const UpgradeTabs<View>& tabs, engine::Transform* parent, UpgradeItem::TYPE type,
                      const UpgradeTabsPlace& place, BesidePage besidePage) {
    struct Look {
        const char* page;
        const char* tab;
        const char* icon;
        const char* caption;
    };
    static constexpr Look kLooks[] = {
        {"AttackPage", "AttackTab", "icon_sword", "BOARD_TAB_ATTACK"},
        {"DefensePage", "DefenseTab", "icon_shield", "BOARD_TAB_DEFENSE"},
        {"ResourcePage", "ResourceTab", "icon_gold", "BOARD_TAB_RESOURCE"},
        {"AlliesPage", "AlliesTab", "icon_allies", "BOARD_TAB_ALLIES"},
    };
    std::vector<widgets::TabSpec> specs;
    for (UpgradeCategory category : kUpgradeCategories) {
        const UpgradeTabFields<View>& t = TabOf(tabs, category);
        const Look& look = kLooks[static_cast<std::size_t>(category)];
        widgets::BuildUpgradePage(look.page, parent, type, look.icon, place.page, view.*t.page, view.*t.root,
                                  view.*t.templateRow, view.*t.copy);
        besidePage(category);
        specs.push_back({look.tab, look.icon, look.caption});
    }
    const std::vector<widgets::Tab> bar =
        widgets::BuildTabBar(parent, specs, place.barLeft, place.barTop, place.barWidth, place.barHeight);
    for (UpgradeCategory category : kUpgradeCategories) {
        const UpgradeTabFields<View>& t = TabOf(tabs, category);
        const widgets::Tab& tab = bar[static_cast<std::size_t>(category)];
        view.*t.on = tab.on;
        view.*t.off = tab.off;
    }
    void (View::*const clicks[])() = {&View::ClickAtkTab, &View::ClickDefenseTab, &View::ClickResourceTab,
                                      &View::ClickAlliesTab};
    for (std::size_t i = 0; i < bar.size(); ++i) bar[i].button->onClick.AddListener(&view, clicks[i]);
}

}  // namespace game
