#pragma once
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"

namespace engine::ui {
class Button;
}

namespace game {

class AddSidebarPanel;

// What the three sidebar button components share: the panel they act on (found in the scene
// when not set), the button they bind, and two routes to their click action: the button's click
// listener and a pointer click on their own object. One click reaches both routes; the action
// runs once for it.
class SidebarButton : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<AddSidebarPanel> targetPanel;
    engine::Ref<engine::ui::Button> bindButton;
    bool useDualEventSystem = true;

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

protected:
    // The component's tag for its log lines, and whether it complains when no panel is found.
    virtual std::string_view Tag() const = 0;
    virtual bool NeedsPanel() const { return true; }
    // The component's own action, after the click sound and the panel search.
    virtual void Execute() = 0;

    // The click route both the button and the pointer lead to.
    void RunClickAction();
    // The target panel, or null after an error naming what could not be done without it.
    AddSidebarPanel* PanelFor(std::string_view action) const;

private:
    void FindPanel();
    int lastActionFrame_ = -1;
};

}  // namespace game
