#pragma once
#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

// One widget under a point. The pointers are valid in the frame the cast was made.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas the widget belongs to
    int sortingLayer = 0;      // of the layer it draws in
    int sortingOrder = 0;
    int depth = 0;             // place in the frame's drawing order (higher is on top)
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

// The primary pointer as the event system sees it; passed to every handler.
struct PointerEventData {
    Vector2 position;       // pointer space: origin bottom-left, y up
    Vector2 delta;          // since the last frame
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the top-most hit
    Ref<GameObject> pointerPress;     // the object that got the press (and may get the click)
    Ref<GameObject> rawPointerPress;  // the top-most hit at the press
    Ref<GameObject> pointerDrag;      // the object that gets the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;     // a handler of the potential drag may turn it off
    int clickCount = 0;
    Vector2 scrollDelta;  // this frame's wheel turn, in notches (Input::mouseScrollDelta)
};

// Handler interfaces that components implement; the event system calls every enabled component
// of the receiving object that implements one.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel turned over the object (or a child that does not take it).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
