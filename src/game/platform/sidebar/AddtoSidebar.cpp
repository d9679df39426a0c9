/*
 * Logs that the sidebar action is unavailable, then closes the target panel when
 * closePanelAfterExecute asks for it.
 */
#include "game/platform/sidebar/AddtoSidebar.h"

#include "engine/log/Debug.h"
#include "game/platform/sidebar/AddSidebarPanel.h"

namespace game {

void AddtoSidebar::Execute() {
    engine::Debug::Log("[AddtoSidebar] SDK 已移除，侧边栏功能暂不可用");
    if (closePanelAfterExecute && targetPanel) targetPanel->ClosePanel();
}

}  // namespace game
