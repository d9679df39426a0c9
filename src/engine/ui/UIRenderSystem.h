#pragma once
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

// Appends every UI layer, back to front, to a frame's draw list: sprites and texts in draw-list
// space, colours times their canvas groups' alpha, scroll views clipped with PushClip/PopClip.
// Widgets whose groups have alpha 0 are left out.
void AppendUI(DrawList& out);

// Puts the UI into the frame. With a render hub in the engine it registers AppendUI there as an
// overlay renderer (order kHubOrder, after the world) on its first frame; without one it fills a
// draw list of its own in the render phase.
class UIRenderSystem final : public EngineSystem {
public:
    static constexpr int kHubOrder = 100;

    void OnEvents() override;
    void OnRender() override;

    // Its own list (empty while a hub is in use).
    const DrawList& drawList() const { return drawList_; }
    bool usesHub() const { return hubHandle_ != 0; }

private:
    DrawList drawList_;
    int hubHandle_ = 0;
};

}  // namespace engine::ui
