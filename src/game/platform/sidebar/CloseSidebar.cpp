/*
 * Closes the target panel, or leaves PanelFor to log an error without one.
 */
#include "game/platform/sidebar/CloseSidebar.h"

#include "game/platform/sidebar/AddSidebarPanel.h"

namespace game {

void CloseSidebar::Execute() {
    if (AddSidebarPanel* panel = PanelFor("关闭")) panel->ClosePanel();
}

}  // namespace game
