/*
 * Opens the panel PanelFor returns, and opens nothing when it is null.
 */
#include "game/platform/sidebar/AddSidebar.h"

#include "game/platform/sidebar/AddSidebarPanel.h"

namespace game {

void AddSidebar::Execute() {
    if (AddSidebarPanel* panel = PanelFor("打开")) panel->OpenPanel();
}

}  // namespace game
