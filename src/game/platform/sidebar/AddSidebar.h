#pragma once
#include "game/platform/sidebar/SidebarButton.h"

namespace game {

// A button that opens the sidebar panel.
class AddSidebar : public SidebarButton {
public:
    void OpenAddSidebarPanel() { RunClickAction(); }

protected:
    std::string_view Tag() const override { return "[AddSidebar]"; }
    void Execute() override;
};

}  // namespace game
