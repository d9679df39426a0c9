/*
 * Turns a button click or a pointer click into one run of the subclass's action. Both routes meet
 * in RunClickAction, which plays the click sound and retries the panel search before calling
 * Execute. Awake must bind the button first for the listener route to work.
 */
#include "game/platform/sidebar/SidebarButton.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/platform/sidebar/AddSidebarPanel.h"

namespace game {

void SidebarButton::Awake() {
    if (!bindButton) bindButton = GetComponent<engine::ui::Button>();
    if (bindButton && useDualEventSystem) {
        // Drops listeners added earlier by other code too, so they must subscribe after this
        // Awake.
        bindButton->onClick.RemoveAllListeners();
        bindButton->onClick.AddListener(this, &SidebarButton::RunClickAction);
    } else if (!bindButton) {
        engine::Debug::LogWarning("{} 未找到 Button，仅保留指针点击", Tag());
    }
    if (!targetPanel) FindPanel();
}

void SidebarButton::OnPointerClick(engine::ui::PointerEventData& /*e*/) { RunClickAction(); }

void SidebarButton::FindPanel() {
    targetPanel = engine::FindObjectOfType<AddSidebarPanel>(true);
    if (!targetPanel && NeedsPanel()) engine::Debug::LogWarning("{} 场景中未找到 AddSidebarPanel", Tag());
}

AddSidebarPanel* SidebarButton::PanelFor(std::string_view action) const {
    if (!targetPanel) engine::Debug::LogError("{} 目标面板未设置，无法{}侧边栏面板", Tag(), action);
    return targetPanel.get();
}

void SidebarButton::RunClickAction() {
    // The button's listener and the pointer click arrive in the same frame for one tap.
    const int frame = engine::Time::frameCount();
    if (frame == lastActionFrame_) return;
    lastActionFrame_ = frame;
    AddSidebarPanel::PlayClickSound(Tag());
    // Awake may have run before a panel existed, so a missing one is searched for at each accepted
    // click.
    if (!targetPanel) FindPanel();
    Execute();
}

}  // namespace game
