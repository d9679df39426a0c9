#pragma once
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Sizes set by hand for the layout containers (negative: not set), or the object left out of
// its parent's layout. Its priority (1) is above the widgets' own (0).
class LayoutElement final : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    uint32_t uiKinds() const override { return kLayoutElement | kLayoutIgnorer; }

    bool ignoreLayout() const override { return ignore_; }
    float minWidth() const override { return min_[0]; }
    float minHeight() const override { return min_[1]; }
    float preferredWidth() const override { return preferred_[0]; }
    float preferredHeight() const override { return preferred_[1]; }
    float flexibleWidth() const override { return flexible_[0]; }
    float flexibleHeight() const override { return flexible_[1]; }
    int layoutPriority() const override { return priority_; }

    void SetIgnoreLayout(bool value) { ignore_ = value; }
    void SetMinWidth(float v) { min_[0] = v; }
    void SetMinHeight(float v) { min_[1] = v; }
    void SetPreferredWidth(float v) { preferred_[0] = v; }
    void SetPreferredHeight(float v) { preferred_[1] = v; }
    void SetFlexibleWidth(float v) { flexible_[0] = v; }
    void SetFlexibleHeight(float v) { flexible_[1] = v; }
    void SetLayoutPriority(int p) { priority_ = p; }

private:
    bool ignore_ = false;
    float min_[2] = {-1.f, -1.f};
    float preferred_[2] = {-1.f, -1.f};
    float flexible_[2] = {-1.f, -1.f};
    int priority_ = 1;
};

}  // namespace engine::ui
