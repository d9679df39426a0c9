#include "game/platform/AddSidebar.h"

#include "engine/log/Debug.h"
#include "game/platform/AddSidebarPanel.h"

namespace game {

void AddSidebar::Execute() {
    if (!targetPanel) {
        engine::Debug::LogError("[AddSidebar] 目标面板未设置，无法打开侧边栏面板");
        return;
    }
    targetPanel->OpenPanel();
}

}  // namespace game
