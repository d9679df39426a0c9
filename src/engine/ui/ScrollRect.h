#pragma once
#include "engine/math/Rect.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A scrolling view: dragging the pointer over it moves `content` inside `viewport` (its own
// rectangle when not set), along the enabled axes, pointer-exact. Clamped movement keeps the
// content covering the viewport (a content smaller than the viewport sits at its pivot's edge);
// the clamp also applies before every frame, so content moved by code is brought back in. There
// is no inertia or elastic overshoot. With `clipContent` the viewport gets a RectMask2D, so rows
// outside it neither draw nor take taps.
class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool clipContent = true;
    float scrollSensitivity = 60.f;  // logical pixels the content moves per notch of the mouse wheel
    UIEvent<Vector2> onValueChanged;  // the normalised position after a drag moved the content

    uint32_t uiKinds() const override { return kScroll; }

    RectTransform* viewRect() const;
    // 0 shows the bottom of the content, 1 its top (left and right for the horizontal one).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content as a drag would: turned away from the player, it shows what is
    // above; a list that scrolls one way only takes the other axis too.
    void OnScroll(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }

    // Run by the UI passes after layout; true when it moved the content.
    bool ClampContent();
    void EnsureClip();

private:
    // Content and view bounds in the viewport's local space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // The normalised position along one axis (0: x, 1: y).
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    void MoveContent(Vector2 deltaInView);
    // Moves the content (a drag's or the wheel's step), keeps it in bounds and tells the listeners.
    void ScrollBy(Vector2 deltaInView);
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    bool dragging_ = false;
};

}  // namespace engine::ui
