#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/EventData.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Text;

// Questions about widgets for the automation runner and tests; they need no event system.
struct UIQuery {
    struct WidgetState {
        bool active = false;          // active in the hierarchy
        bool visible = false;         // active and effective alpha above 0
        float alpha = 0.f;            // product of the canvas groups on and above it
        bool interactable = false;    // the groups allow it, and so does its own selectable
        bool blocksRaycasts = false;  // the groups let it take taps
    };
    static WidgetState StateOf(const GameObject* element);

    // Every widget taking taps at a point of pointer space, top-most first; the top-most one.
    static void RaycastAll(Vector2 pointerPoint, std::vector<RaycastResult>& results);
    static GameObject* TopMostHit(Vector2 pointerPoint);

    // The centre of the element's rectangle in pointer space (origin bottom-left) and in
    // draw-list space (origin top-left). False when it has no RectTransform.
    static bool CenterOf(const GameObject* element, Vector2& pointerPoint, Vector2& drawPoint);

    // Whether a tap at the element's centre reaches it: active, visible, taking taps,
    // interactable, and the top-most hit there is the element or inside it. `error` says which
    // failed ("is covered by Canvas/Popup/Bg", ...); empty when the tap reaches it.
    struct TapCheck {
        Vector2 pointerPoint;
        Vector2 drawPoint;
        std::string error;
        bool ok() const { return error.empty(); }
    };
    static TapCheck CheckTap(const GameObject* element);

    // The Text on the element, or null.
    static Text* TextOf(const GameObject* element);

    // "Root/Child/Leaf" from the scene root.
    static std::string PathOf(const GameObject* go);
};

}  // namespace engine::ui
