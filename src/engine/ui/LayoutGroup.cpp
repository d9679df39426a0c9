/*
 * Measures and places the children of row and column containers. CalculateLayoutInputHorizontal
 * collects the children, CalcAlongAxis reduces their sizes to totals_ for one axis, and
 * SetChildrenAlongAxis reads the container's actual size and those totals to place them. The steps
 * must run in that order, since the later ones reuse children_ and totals_ without refreshing
 * them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* LayoutGroup::rect() const { return RectTransform::Of(gameObject()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list holds raw pointers and serves both axes until the next call rebuilds it.
    children_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = NodeOf(go).rect;
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        children_.push_back(rt);
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // The enum is read as a 3 by 3 grid, row by row. Value 5 gives 5 % 3 = 2, so 1.0 (right), and
    // 5 / 3 = 1, so 0.5 (middle); the integer division is intended.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = At(rect()->size(), axis);
    const float surplus = available - required;
    // For size 100, padding 10 on both sides and content 50, the surplus is 30, so centred content
    // starts at 10 + 15 = 25. A negative surplus moves centred or end-aligned content back past
    // the start padding.
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, At(child->sizeDelta, axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // With both anchors on the parent's top-left corner, sizeDelta is the child's size itself.
    child->anchorMin = child->anchorMax = {0.f, 1.f};
    At(child->sizeDelta, axis) = size;
    // The position is that of the pivot, and y points up, so distances from the top are negative:
    // pos 10, size 40 and pivot 0.5 give -30.
    At(child->anchoredPosition, axis) =
        axis == 0 ? pos + size * child->pivot.x : -pos - size * (1.f - child->pivot.y);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
    if (!control) {
        // An uncontrolled child asks for exactly the size it has.
        min = preferred = At(child->sizeDelta, axis);
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows while they keep their size.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding2 = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True across the stacking direction: for a column on axis 0, for a row on axis 1. There the
    // largest child decides; along the stack sizes add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    Totals t{padding2, padding2, 0.f};
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            t.min = std::max(min + padding2, t.min);
            t.preferred = std::max(preferred + padding2, t.preferred);
            t.flexible = std::max(flexible, t.flexible);
        } else {
            t.min += min + spacing;
            t.preferred += preferred + spacing;
            t.flexible += flexible;
        }
    }
    // The loop added a gap after each child, the last included. Three children of 20 with spacing
    // 5 give 75, less 5 is 70. With no children there is no gap to take back.
    if (!alongOtherAxis && !children_.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    totals_[axis] = t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = At(rect()->size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding2 = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

    if (alongOtherAxis) {
        const float inner = size - padding2;
        for (RectTransform* child : children_) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and the
            // minimum holds even when it exceeds the inner size.
            const float required = Mathf::Clamp(inner, min, flexible > 0.f ? size : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - At(child->sizeDelta, axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    const Totals& t = totals_[axis];
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float perFlexible = 0.f;
    const float surplus = size - t.preferred;
    if (surplus > 0.f) {
        // With nobody to take the surplus, the whole block is aligned. Padding is subtracted
        // because StartOffset adds it again. Otherwise the surplus is shared: 60 over
        // flexibilities 1 and 2 gives 20 and 40.
        if (t.flexible == 0.f)
            pos = StartOffset(axis, t.preferred - padding2);
        else if (t.flexible > 0.f)
            perFlexible = surplus / t.flexible;
    }
    float minMaxLerp = 0.f;
    // Between minimum and preferred all children grow by the same fraction: totals of 100 and 200
    // in a size of 150 give 0.5. Below the minimum it stays 0, so children keep their minimum and
    // overflow. Equal totals are skipped to avoid dividing by zero.
    if (t.min != t.preferred) minMaxLerp = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - At(child->sizeDelta, axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children stay evenly
        // laid out.
        pos += childSize + spacing;
    }
}

}  // namespace engine::ui
