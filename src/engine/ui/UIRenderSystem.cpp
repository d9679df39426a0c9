#include "engine/ui/UIRenderSystem.h"

#include "engine/render/RenderHub.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

void AppendUI(DrawList& out) {
    UIFrame& frame = UIFrame::Shared();
    frame.Build();
    frame.Append(out);
}

void UIRenderSystem::OnEvents() {
    if (hubHandle_ != 0) return;
    if (RenderHub* hub = RenderHub::Current()) {
        // The hub outlives nothing of ours it calls: AppendUI keeps no reference to this system.
        hubHandle_ = hub->AddLayerRenderer(kHubOrder, [](DrawList& out) { AppendUI(out); });
        drawList_.Clear();
    }
}

void UIRenderSystem::OnRender() {
    if (hubHandle_ != 0) return;
    drawList_.Clear();
    AppendUI(drawList_);
}

}  // namespace engine::ui
