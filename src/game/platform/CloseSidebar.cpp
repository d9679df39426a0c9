/*
 * Closes the panel that PanelFor returns, and does nothing when it returns null.
 */
#include "game/platform/CloseSidebar.h"

#include "game/platform/AddSidebarPanel.h"

namespace game {

void CloseSidebar::Execute() {
    if (AddSidebarPanel* panel = PanelFor("关闭")) panel->ClosePanel();
}

}  // namespace game
