/*
 * Keeps a number within a range, shows it through the anchors of the fill and the handle, and sets
 * it from the pointer. A press or drag goes through UpdateDrag and SetNormalizedValue to Set,
 * which clamps, stores, redraws and then notifies. UpdateVisuals also runs every frame, so a
 * changed range or direction shows without a setter call.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The limits may be swapped: with minValue 10 and maxValue 0 the value stays within 0 to 10,
    // and 3 normalises to (3 - 10) / (0 - 10) = 0.7.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped on reading because the limits can change after value_ was stored: a stored 8 reads 5
// while maxValue is 5, and 8 again once it is 10.
float Slider::value() const { return Clamp(value_); }

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0.f;
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(v)); }

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    // value_ is stored before the listeners run, so a listener setting the same value again stops
    // here instead of recursing.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update() {
    RefreshEveryFrame();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = valueAxis();
    const bool reverse = reversed();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0.f, 0.f}, hi{1.f, 1.f};
        Image* image = FindOfType<Image>(NodeOf(fill->gameObject()), kGraphic);
        if (image && image->type == Image::Type::Filled) {
            // The fill amount does the cutting, so the anchors keep spanning the whole parent.
            // Otherwise they cut: 0.3 spans 0 to 0.3, or 0.7 to 1 when reversed.
            image->fillAmount = n;
        } else if (reverse) {
            (axis == 0 ? lo.x : lo.y) = 1.f - n;
        } else {
            (axis == 0 ? hi.x : hi.y) = n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0.f, 0.f}, hi{1.f, 1.f};
        const float at = reverse ? 1.f - n : n;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (MayDrag()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (MayDrag()) UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track) track = RectTransform::Of(gameObject());
    const int axis = valueAxis();
    const Rect r = track->rect();
    const float length = axis == 0 ? r.width : r.height;
    Vector2 local;
    if (length <= 0.f || !track->ScreenToLocal(e.position, local)) return;
    // Measured from the track's edge, as the local origin may lie elsewhere: with r.x -100, width
    // 200 and local.x 50, this is 150, giving 0.75, or 0.25 reversed.
    const float along = axis == 0 ? (local.x - r.x) : (local.y - r.y);
    const float v = Mathf::Clamp01(along / length);
    SetNormalizedValue(reversed() ? 1.f - v : v);
}

}  // namespace engine::ui
