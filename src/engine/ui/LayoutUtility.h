#pragma once

namespace engine::ui {

class RectTransform;

// The sizes the layout elements on an object ask for (see ILayoutElement); 0 when none says.
// Axis 0 is horizontal, 1 vertical. The preferred size is never below the minimum.
struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // Whether the object is left out of its parent's layout.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine::ui
