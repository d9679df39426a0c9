#include "game/ui/BottomHomeTab.h"

#include "game/settings/TutView.h"
#include "game/ui/FactoryView.h"
#include "game/ui/HomeView.h"
#include "game/ui/StoreView.h"
#include "game/ui/ViewAccess.h"

namespace game {

namespace {

// Shows `view` when `shown`, hides it otherwise.
void Present(BaseView* view, bool shown) {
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

}  // namespace game
