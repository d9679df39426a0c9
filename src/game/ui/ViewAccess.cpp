#include "game/ui/ViewAccess.h"

#include "engine/log/Debug.h"
#include "engine/ui/Text.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ViewText.h"

namespace game {

void ShowNotice(std::string_view key) {
    NotifyView* notice = UiView(&UIManager::notiView);
    if (!notice) {
        engine::Debug::LogWiringError("[UIManager] no notice view for \"{}\"", key);
        return;
    }
    SetLabelKey(notice->contentTxt, key);
    notice->ShowView();
}

}  // namespace game
