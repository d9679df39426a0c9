#include "game/ui/ViewAccess.h"

#include "game/ui/NotifyView.h"

namespace game {

void ShowNotice(std::string_view /*key*/) {
    // The notice's text widget comes with the notice view.
    if (auto* notice = UiView(&UIManager::notiView)) notice->ShowView();
}

}  // namespace game
