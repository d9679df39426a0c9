/*
 * Opens the panel that PanelFor returns, and nothing when it returns null.
 */
#include "game/platform/AddSidebar.h"

#include "game/platform/AddSidebarPanel.h"

namespace game {

void AddSidebar::Execute() {
    if (AddSidebarPanel* panel = PanelFor("打开")) panel->OpenPanel();
}

}  // namespace game
