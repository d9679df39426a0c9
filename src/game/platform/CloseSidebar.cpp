#include "game/platform/CloseSidebar.h"

#include "engine/log/Debug.h"
#include "game/platform/AddSidebarPanel.h"

namespace game {

void CloseSidebar::Execute() {
    if (!targetPanel) {
        engine::Debug::LogError("[CloseSidebar] 目标面板未设置，无法关闭侧边栏面板");
        return;
    }
    targetPanel->ClosePanel();
}

}  // namespace game
