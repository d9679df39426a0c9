#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Alpha and input switches for a subtree. Nested groups multiply their alpha and AND their
// flags, up to and including a group that ignores its parents. A disabled group counts for
// nothing. Taps: a layer that overrides sorting starts afresh, so groups above such a canvas do
// not stop its widgets from taking taps (alpha and interactable still pass through).
class CanvasGroup final : public UIBehaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    uint32_t uiKinds() const override { return kGroup; }

    // Shown (alpha 1, interactable, taking taps) or hidden (alpha 0, neither), at once.
    void SetVisible(bool visible) {
        alpha = visible ? 1.f : 0.f;
        interactable = blocksRaycasts = visible;
    }

    // The combined values that apply to `go`, from its own groups and those above it.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
};

}  // namespace engine::ui
