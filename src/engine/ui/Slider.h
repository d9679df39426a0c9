#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue (0 and 1 by default), shown by `fillRect` (its anchors
// span the filled part; a Filled image there gets the fill amount instead) and `handleRect`
// (anchored at the value). Pressing or dragging on the track sets the value from the pointer;
// the track is the handle's parent, else the fill's parent, else the slider's own rectangle.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const;
    // Clamped to the range (and rounded with whole numbers); listeners hear of a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    // Applies the value to the fill and the handle (also done every frame).
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }
    // 0 for the horizontal directions, 1 for the vertical ones.
    int valueAxis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    // The value grows from the right or from the top.
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void UpdateDrag(const PointerEventData& e);
    float value_ = 0.f;
};

}  // namespace engine::ui
