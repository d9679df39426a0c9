/*
 * Scrolls a content rectangle behind a view by changing its anchored position. Bounds measures
 * both in the view's local space, and clamping and the normalized positions build on that
 * measurement. A drag records its start and then works out absolute targets, while the wheel gives
 * relative steps; both end in ScrollBy, which moves, clamps and notifies.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

// Returns false when there is no content or the view's matrix can't be inverted, and callers then
// leave the content alone. Example of the growth: a view 400 tall with content 300 tall and pivot
// y 1 has an excess of 100, all added at the bottom, so clamping lines up the tops.
bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return false;
    c->SyncTransform();
    UIMatrix toView;
    if (!v->localToScreen().Invert(toView)) return false;
    view = v->rect();
    contentBounds = (toView * c->localToScreen()).Bounds(c->rect());
    // A content smaller than the view counts as the view's size, grown around its pivot, so it
    // rests at the edge its pivot names.
    const Vector2 excess = view.Size() - contentBounds.Size();
    float x0 = contentBounds.XMin(), x1 = contentBounds.XMax(), y0 = contentBounds.YMin(), y1 = contentBounds.YMax();
    if (excess.x > 0.f) {
        x0 -= excess.x * c->pivot.x;
        x1 += excess.x * (1.f - c->pivot.x);
    }
    if (excess.y > 0.f) {
        y0 -= excess.y * c->pivot.y;
        y1 += excess.y * (1.f - c->pivot.y);
    }
    contentBounds = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

// Needs content to be set; callers check it first, directly or through Bounds.
void ScrollRect::MoveContent(Vector2 deltaInView) {
    RectTransform* c = content.get();
    // The content sits in the viewport (or in a parent with the same scale): view units are its units.
    c->anchoredPosition += deltaInView;
    c->SyncTransform();
}

// Returns true only when the content was moved.
bool ScrollRect::ClampContent() {
    if (movementType != MovementType::Clamped) return false;
    Rect view, bounds;
    if (!Bounds(view, bounds)) return false;
    Vector2 offset{};
    if (horizontal) {
        // Bounds made the content at least as large as the view, so a gap can open at one edge
        // only, rounding aside. With a view from 0 to 400 and content from -500 to 300 on y,
        // maxOffset is 100 and the content moves up by 100. The 0.001 tolerance keeps rounding
        // leftovers from counting as a move.
        const float maxOffset = view.XMax() - bounds.XMax(), minOffset = view.XMin() - bounds.XMin();
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = view.YMax() - bounds.YMax(), minOffset = view.YMin() - bounds.YMin();
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    if (offset.x == 0.f && offset.y == 0.f) return false;
    MoveContent(offset);
    return true;
}

void ScrollRect::EnsureClip() {
    if (!clipContent) return;
    RectTransform* v = viewRect();
    if (v && !FindOfType<RectMask2D>(NodeOf(v->gameObject()), kMask))
        v->gameObject()->AddComponent<RectMask2D>();
}

namespace {
float MinOn(const Rect& r, int axis) { return axis == 0 ? r.XMin() : r.YMin(); }
float SizeOn(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

// 0 means the left or bottom edges meet, 1 the right or top ones. With a view from 0 to 400 and
// content from -150 to 850, 600 is hidden and the result is 150 / 600 = 0.25. Unclamped content
// can give values outside 0 to 1.
float ScrollRect::NormalizedPosition(int axis) const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return 0.f;
    const float hidden = SizeOn(bounds, axis) - SizeOn(view, axis);
    if (hidden <= 0.001f) return MinOn(view, axis) > MinOn(bounds, axis) + 0.001f ? 1.f : 0.f;
    return (MinOn(view, axis) - MinOn(bounds, axis)) / hidden;
}

// The inverse of NormalizedPosition: in its example, value 1 moves the content by 0 - 600 + 150 =
// -450, to -600 to 400, where the far edges meet. It does not invoke onValueChanged.
void ScrollRect::SetNormalizedPosition(int axis, float value) {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return;
    const float hidden = SizeOn(bounds, axis) - SizeOn(view, axis);
    if (hidden <= 0.f) return;
    const float move = MinOn(view, axis) - Mathf::Clamp01(value) * hidden - MinOn(bounds, axis);
    MoveContent(axis == 0 ? Vector2{move, 0.f} : Vector2{0.f, move});
}

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // From the press, so the content stays under the pointer although the drag starts late.
    if (!viewRect()->ScreenToLocal(e.pressPosition, pointerStart_)) return;
    c->SyncTransform();
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!viewRect()->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag, not the last event, so movement lost to clamping is not
    // forgotten: a pointer 50 past the limit must come back 50 before the content follows.
    const Vector2 d = local - pointerStart_;
    Vector2 target = contentStart_ + d;
    c->SyncTransform();
    // A locked axis keeps its present position, so its delta is zero.
    if (!horizontal) target.x = c->anchoredPosition.x;
    if (!vertical) target.y = c->anchoredPosition.y;
    ScrollBy(target - c->anchoredPosition);
}

// Clamping comes before the notification, so listeners get the position the content really ends
// at. They are called even if clamping undid the whole move.
void ScrollRect::ScrollBy(Vector2 delta) {
    MoveContent(delta);
    ClampContent();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (dragging_ || !c || !isActiveAndEnabled() || (!vertical && !horizontal)) return;
    // The sign of y is flipped: a scrollDelta y of 1 with a sensitivity of 10 moves the content by
    // -10, down in y-up space.
    Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
    // With one axis enabled, the larger wheel component drives it: a scrollDelta of (3, 1) in a
    // vertical view gives d.y = 3. On a tie the view's own axis wins.
    if (vertical && !horizontal) d = {0.f, std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y};
    if (horizontal && !vertical) d = {std::fabs(d.y) > std::fabs(d.x) ? d.y : d.x, 0.f};
    c->SyncTransform();
    ScrollBy(d * scrollSensitivity);
}

}  // namespace engine::ui
