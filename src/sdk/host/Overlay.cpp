#include "sdk/host/Overlay.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace sdk {

void OverlayHost::Open(std::shared_ptr<Overlay> overlay) {
    const bool first = stack_.empty();
    stack_.push_back(std::move(overlay));
    Capture();
    if (first && focus_) focus_(false);
    UpdateCovered();
}

void OverlayHost::UpdateCovered() {
    const bool covered = std::any_of(stack_.begin(), stack_.end(),
                                     [](const std::shared_ptr<Overlay>& o) { return !o->closed() && o->CoversGame(); });
    if (covered == covered_) return;
    covered_ = covered;
    if (pause_) pause_(covered);
}

void OverlayHost::Capture() {
    if (!stack_.empty()) engine::Input::Capture("the SDK's " + std::string(stack_.back()->Kind()) + " overlay");
}

void OverlayHost::Update(double now) {
    Prune();
    // An overlay this input closes keeps the input to the end of the frame: the key or tap that
    // closed it is not the game's too. It goes at the next frame's prune.
    if (Overlay* top = Top()) top->Update(now);
}

void OverlayHost::Draw(engine::DrawList& out, double now) const {
    for (auto& o : stack_)
        if (!o->closed()) o->Draw(out, now);
}

void OverlayHost::Prune() {
    if (stack_.empty()) return;
    std::erase_if(stack_, [](const std::shared_ptr<Overlay>& o) { return o->closed(); });
    UpdateCovered();
    if (!stack_.empty()) {
        Capture();
        return;
    }
    engine::Input::ReleaseCapture();
    if (focus_) focus_(true);
}

void OverlayHost::Clear() {
    if (stack_.empty()) return;
    stack_.clear();
    covered_ = false;
    engine::Input::ReleaseCapture();
}

}  // namespace sdk
