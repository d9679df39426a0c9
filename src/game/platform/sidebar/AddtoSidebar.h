#pragma once
#include "game/platform/sidebar/SidebarButton.h"

namespace game {

// The button inside the panel that would add the game to the sidebar. The platform's SDK is
// not part of this game: the action says so in the log, then closes the panel when asked to.
class AddtoSidebar : public SidebarButton {
public:
    bool closePanelAfterExecute = false;

    void StartSidebarMission() { RunClickAction(); }

protected:
    std::string_view Tag() const override { return "[AddtoSidebar]"; }
    bool NeedsPanel() const override { return false; }
    void Execute() override;
};

}  // namespace game
