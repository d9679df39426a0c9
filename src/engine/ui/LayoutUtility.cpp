/*
 * Answers how large an object wants to be by asking the layout elements registered on its UI node.
 * The three size queries choose a getter for the axis and pass it to one shared search, which
 * resolves priorities and falls back to 0. Nothing is cached, so the answers are only as fresh as
 * the elements' last calculation.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {
// A negative answer is skipped before its priority is looked at, so it can't hide a lower one: 100
// at priority 0, then -1, 40 and 60 at priority 1 give 60. A null or inactive rect gives the
// fallback.
template <class Get>
float Property(const RectTransform* rect, Get get, float fallback) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return fallback;
    float value = fallback;
    int bestPriority = INT_MIN;
    for (const auto& [c, e] : NodeOf(rect->gameObject()).layoutElements) {
        if (!c->enabled()) continue;
        const float v = get(*e);
        if (v < 0.f) continue;
        const int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            value = v;
        } else if (p == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                     : Property(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                                 : Property(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
    // Minimum and preferred size may come from different components: 80 and 50 give 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
                     : Property(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (const auto& [c, i] : NodeOf(rect->gameObject()).layoutIgnorers)
        if (c->enabled() && i->ignoreLayout()) return true;
    return false;
}

}  // namespace engine::ui
