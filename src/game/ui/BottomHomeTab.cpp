/*
 * Switches the home screen between three panels and builds the bar that drives it. A tab's click
 * listener plays the click sound, shows its panel while hiding the other two, then swaps the tab
 * sprites. The selected tab is not stored: panels and sprites are set by two separate calls with
 * the same three flags, so both calls in a Choose method must agree.
 */
#include "game/ui/BottomHomeTab.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

#include "game/ui/TutView.h"
#include "game/ui/FactoryView.h"
#include "game/ui/HomeView.h"
#include "game/ui/StoreView.h"
#include "game/ui/ViewAccess.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/TabBar.h"
#include "game/ui/widgets/WalletBar.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

// Shows `view` when `shown`, hides it otherwise.
void Present(BaseView* view, bool shown) {
    // A view that is not available is skipped, and the other panels still switch.
    if (!view) return;
    if (shown)
        view->ShowView();
    else
        view->HideView();
}

// The three panels the tabs switch between, exactly one of them shown.
void Switch(bool factory, bool home, bool store) {
    Present(UiView(&UIManager::factoryView), factory);
    Present(UiView(&UIManager::homeView), home);
    Present(UiView(&UIManager::storeView), store);
}

}  // namespace

void BottomHomeTab::MarkTabs(bool factory, bool home, bool store) {
    if (factoryTab) factoryTab->sprite = factory ? tabOn : tabOff;
    if (homeTab) homeTab->sprite = home ? tabOn : tabOff;
    if (storeTab) storeTab->sprite = store ? tabOn : tabOff;
}

void BottomHomeTab::ChooseFactory() {
    PlaySfx(&AudioManager::btnClickSfx);
    Switch(true, false, false);
    MarkTabs(true, false, false);
    TutView* tut = UiView(&UIManager::tutView);
    // The tutorial step starts after the panel switch and only while its flag is 0, so later
    // visits skip it once it is finished.
    if (tut && tut->finishTut4 == 0) tut->ShowTut4();
}

void BottomHomeTab::ChooseHome() {
    PlaySfx(&AudioManager::btnClickSfx);
    Switch(false, true, false);
    MarkTabs(false, true, false);
}

void BottomHomeTab::ChooseStore() {
    PlaySfx(&AudioManager::btnClickSfx);
    Switch(false, false, true);
    MarkTabs(false, false, true);
}

void BottomHomeTab::SetLangText() { RefreshLangLabels(transform()); }

void BuildBottomHomeTab(BottomHomeTab& view, engine::Transform& panel) {
    using namespace widgets;
    view.walletBar = BuildWalletBar(&panel);

    constexpr float kTop = 1130.f;
    engine::ui::Image* strip = Panel("TabStrip", &panel, "ui_board");
    PlaceIn(strip->gameObject(), 0.f, kTop, engine::ui::kReferenceWidth, engine::ui::kReferenceHeight - kTop);
    strip->raycastTarget = true;  // a tap between the tabs stays on the bar
    // The order matters: the image array and the listeners below address the tabs by index, and
    // the array has room for three.
    const std::vector<Tab> tabs = BuildTabBar(&panel,
                                              {{"FactoryTab", "icon_factory", "TAB_FACTORY"},
                                               {"HomeTab", "icon_home", "TAB_HOME"},
                                               {"StoreTab", "icon_store", "TAB_STORE"}},
                                              12.f, kTop + 16.f, 696.f, 120.f);
    // Here a tab's look is one image whose sprite changes: the selected tab glows orange.
    engine::Ref<engine::ui::Image>* images[] = {&view.factoryTab, &view.homeTab, &view.storeTab};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // MarkTabs does not touch the on object; it changes the sprite of the off object's image,
        // so that object has to stay active even for the selected tab.
        tabs[i].on->SetActive(false);
        tabs[i].off->SetActive(true);
        tabs[i].off->name = "Look";
        Fill(tabs[i].off);
        *images[i] = tabs[i].off->GetComponent<engine::ui::Image>();
    }
    // MarkTabs copies these names into the images, so they must be set before the first tab is
    // chosen.
    view.tabOn = "ui_tab_on";
    view.tabOff = "ui_tab_off";
    tabs[0].button->onClick.AddListener(&view, &BottomHomeTab::ChooseFactory);
    tabs[1].button->onClick.AddListener(&view, &BottomHomeTab::ChooseHome);
    tabs[2].button->onClick.AddListener(&view, &BottomHomeTab::ChooseStore);
}

}  // namespace game
