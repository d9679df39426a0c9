/*
 * Turns anchors, pivot, offset and size into a rectangle, and keeps the Transform's local position
 * in agreement with them. The setters solve the layout equations for sizeDelta and
 * anchoredPosition, then end in SyncTransform, which works out the parent's data and leaves the
 * reconciling to SyncWith. The screen queries build on localToScreen, which syncs the objects it
 * multiplies in, so even const queries may write to Transforms.
 */
#include "engine/ui/RectTransform.h"

#include <array>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (RectTransform* rt = NodeOf(go).rect) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? NodeOf(p->gameObject()).rect : nullptr;
}

// Asks the parent only when the anchors span something, so the recursion ends at the first
// ancestor with a fixed size. With a parent 400 wide, anchors 0.25 to 0.75 and a sizeDelta of 20
// the width is 220.
Vector2 RectTransform::size() const {
    const Vector2 span = anchorMax - anchorMin;
    Vector2 parentSize{};
    if (span.x != 0.f || span.y != 0.f)
        if (RectTransform* p = parentRect()) parentSize = p->size();
    return parentSize * span + sizeDelta;
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2::One() - pivot); }

// Moves the lower left corner and leaves the upper right one in place. With pivot 0.5, position 0
// and sizeDelta 100 the offsets are -50 and 50; setting the minimum to -30 gives sizeDelta 80 and
// position 10, so the maximum is still 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2::One() - pivot);
    SyncTransform();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2{};
    // The anchors' share is taken off first: 250 wide in a parent of 400 with a span of 0.5 stores
    // a sizeDelta of 50.
    if (axis == Axis::Horizontal)
        sizeDelta.x = value - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = value - ps.y * (anchorMax.y - anchorMin.y);
    SyncTransform();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.f : 0.f;
    float& aMin = vertical ? anchorMin.y : anchorMin.x;
    float& aMax = vertical ? anchorMax.y : anchorMax.x;
    float& sd = vertical ? sizeDelta.y : sizeDelta.x;
    float& pos = vertical ? anchoredPosition.y : anchoredPosition.x;
    const float pv = vertical ? pivot.y : pivot.x;
    aMin = aMax = anchor;
    sd = value;
    // The position is that of the pivot, not of the edge. For the right edge, inset 10, size 100
    // and pivot 0.5 give -60, which puts the right side at -10 from the parent's edge.
    pos = fromEnd ? -inset - value * (1.f - pv) : inset + value * pv;
    SyncTransform();
}

void RectTransform::Stretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
    SyncTransform();
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 sz) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = sz;
    SyncTransform();
}

void RectTransform::PlaceFromTopLeft(float left, float top, Vector2 sz) {
    anchorMin = anchorMax = {0.f, 1.f};
    pivot = {0.f, 1.f};
    anchoredPosition = {left, -top};
    sizeDelta = sz;
    SyncTransform();
}

// Between separate anchors the pivot picks the point: in a parent 400 wide with pivot 0.5, anchors
// 0 and 1 and an own pivot of 0.25 give -200 + 100 = -100.
Vector2 RectTransform::anchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Vector2 ps = p->size();
    return -(p->pivot * ps) + ps * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::SyncWith(Vector2 parentSize, Vector2 parentPivot, bool parentIsRect) {
    const Vector2 ref = parentIsRect
                            ? -(parentPivot * parentSize) + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot)
                            : Vector2{};
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    // A local position that differs from the last one stored here was written by someone else, and
    // it wins over a change to anchoredPosition made since. With a reference of 10 and an anchored
    // position of 5, 15 is written; if game code then sets 40, the anchored position becomes 30. A
    // moved reference alone leaves the anchored position as it is.
    if (synced_ && (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y)) anchoredPosition = Vector2{lp.x, lp.y} - ref;
    const Vector2 want = ref + anchoredPosition;
    if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
    syncedLocal_ = want;
    synced_ = true;
}

void RectTransform::SyncTransform() {
    const RectTransform* p = parentRect();
    if (p)
        SyncWith(p->size(), p->pivot, true);
    else
        SyncWith({}, {}, false);
}

UIMatrix RectTransform::localToScreen() const {
    // The chain below the topmost enabled canvas; what is above a root canvas does not move it.
    std::array<Transform*, 64> chain{};
    size_t n = 0;
    size_t rootIndex = SIZE_MAX;
    Canvas* root = nullptr;
    // Walks up from this object, so chain[0] is the object itself, and each enabled canvas found
    // replaces the one before. At most 64 levels are looked at.
    for (Transform* t = transform(); t && n < chain.size(); t = t->parent()) {
        if (Canvas* c = FindEnabled<Canvas>(NodeOf(t->gameObject()), kCanvas)) {
            root = c;
            rootIndex = n;
        }
        chain[n++] = t;
    }
    UIMatrix m;
    size_t start = n;
    // A canvas that is not in world space puts its origin at the centre of the reference screen,
    // whatever its own Transform says. Without a canvas the whole collected chain is applied.
    if (root) {
        start = rootIndex;
        Transform* t = chain[rootIndex];
        if (root->renderMode != RenderMode::WorldSpace) {
            m = UIMatrix::Translate({kReferenceWidth / 2.f, kReferenceHeight / 2.f});
        } else {
            RectTransform* rt = NodeOf(t->gameObject()).rect;
            const Vector3 s = t->localScale();
            m = UIMatrix::TRS(rt ? rt->anchoredPosition : t->localPosition().XY(), t->localRotation(), {s.x, s.y});
        }
    }
    // Runs from just below the root down to this object, since a parent's matrix must stand left
    // of its child's. Each rectangle is synced before its position is read, so plain field writes
    // already count.
    for (size_t i = start; i-- > 0;) {
        Transform* t = chain[i];
        if (RectTransform* rt = NodeOf(t->gameObject()).rect) rt->SyncTransform();
        const Vector3 lp = t->localPosition();
        const Vector3 s = t->localScale();
        m = m * UIMatrix::TRS({lp.x, lp.y}, t->localRotation(), {s.x, s.y});
    }
    return m;
}

void RectTransform::GetWorldCorners(Vector2 corners[4]) const {
    const UIMatrix m = localToScreen();
    const Rect r = rect();
    corners[0] = m.Apply({r.XMin(), r.YMin()});
    corners[1] = m.Apply({r.XMin(), r.YMax()});
    corners[2] = m.Apply({r.XMax(), r.YMax()});
    corners[3] = m.Apply({r.XMax(), r.YMin()});
}

Rect RectTransform::screenRect() const { return localToScreen().Bounds(rect()); }

Vector2 RectTransform::screenCenter() const { return localToScreen().Apply(rect().Center()); }

Rect RectTransform::drawRect() const { return ScreenToDrawRect(screenRect()); }

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return localToScreen().Apply(local); }

// When the matrix can't be inverted `local` is not written, so callers must test the result before
// reading it.
bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    UIMatrix inv;
    if (!localToScreen().Invert(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine::ui
