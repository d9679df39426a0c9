#pragma once
#include "game/platform/sidebar/SidebarButton.h"

namespace game {

// A button that closes the sidebar panel.
class CloseSidebar : public SidebarButton {
public:
    void CloseAddSidebarPanel() { RunClickAction(); }

protected:
    std::string_view Tag() const override { return "[CloseSidebar]"; }
    void Execute() override;
};

}  // namespace game
