#pragma once
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

// What the script runner asks of the UI toolkit: where an element is, whether a tap there would
// reach it, its effective canvas-group state, and a Text widget's text.
class UiProbe {
public:
    struct State {
        bool active = false;          // active in the hierarchy
        bool visible = false;         // effective alpha above 0
        float alpha = 0.f;            // product of the canvas groups above (and on) the element
        bool interactable = false;    // every canvas group above allows interaction, and so does
                                      // the element's own widget when it has one
        bool blocksRaycasts = false;  // every canvas group above blocks raycasts
    };
    static State StateOf(GameObject& element);

    // The logical screen point (720 x 1280, origin top-left) at the centre of the element's
    // rectangle, when a tap there would reach it: it is active, visible, interactable, and the
    // top-most raycast hit at that point is the element or something inside it (a button's
    // label). Otherwise an error text saying which of these is not the case.
    struct TapTarget {
        Vector2 point;
        std::string error;  // empty when the tap would reach the element
    };
    static TapTarget TapPointOf(GameObject& element);

    // The text of the Text widget on the element; `error` is set when it has none.
    static std::string TextOf(GameObject& element, std::string& error);
};

}  // namespace engine
