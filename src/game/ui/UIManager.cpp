/*
 * Passes language changes on to the views and lists them by name. Both label passes skip views
 * that are not bound. The turret card is in neither pass, because it rewrites its own labels
 * whenever it is shown.
 */
#include "game/ui/UIManager.h"

#include "game/ui/SettingView.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/TWUpView.h"

namespace game {

void UIManager::InitView() {
    BaseView* views[] = {homeView.get(),   homeTab.get(),  factoryView.get(), storeView.get(),
                         rewardView.get(), gameView.get(), settingView.get()};
    for (BaseView* view : views)
        if (view) view->SetLangText();
}

void UIManager::UpdateLang() {
    BaseView* views[] = {homeView.get(), homeTab.get(), factoryView.get(), storeView.get(), rewardView.get(),
                         gameView.get()};
    for (BaseView* view : views)
        if (view) view->SetLangText();
    // SetLangText alone does not cover the upgrade rows, so the factory and the battle board get a
    // second call. The board is reached through gameView, which must be checked first.
    if (factoryView) factoryView->SetLangUpgradeText();
    if (gameView && gameView->mainBoard) gameView->mainBoard->SetLangUpgradeText();
    if (settingView) settingView->SetLangText();
}

// Unbound views stay in the list as null, so callers must test each pointer. The pointers carry no
// ownership, and the names are literals that outlive the list.
std::vector<std::pair<std::string_view, BaseView*>> UIManager::Views() const {
    return {{"gameView", gameView.get()},       {"retriveView", retriveView.get()}, {"resultView", resultView.get()},
            {"homeView", homeView.get()},       {"factoryView", factoryView.get()}, {"storeView", storeView.get()},
            {"rewardView", rewardView.get()},   {"homeTab", homeTab.get()},         {"settingView", settingView.get()},
            {"notiView", notiView.get()},       {"tutView", tutView.get()},         {"twUpView", twUpView.get()}};
}

}  // namespace game
