/*
 * Answers what state a widget is in, where its centre lies and what a tap there would hit.
 * CheckTap ties the rest together: it prepares the UI, takes the element's centre, tests the
 * element's state and only then casts at that centre. StateOf and CenterOf do not call PrepareUI
 * themselves, while RaycastAll gets it through UIFrame::Build.
 */
#include "engine/ui/UIQuery.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

UIQuery::WidgetState UIQuery::StateOf(const GameObject* element) {
    WidgetState s;
    if (!element) return s;
    s.active = element->activeInHierarchy();
    s.alpha = CanvasGroup::EffectiveAlpha(element);
    s.visible = s.active && s.alpha > 0.f;
    s.interactable = CanvasGroup::EffectiveInteractable(element);
    // A Selectable can only narrow the groups' answer; without one the groups decide alone.
    if (auto* sel = element->GetComponent<Selectable>()) s.interactable = s.interactable && sel->interactable;
    s.blocksRaycasts = CanvasGroup::EffectiveBlocksRaycasts(element);
    return s;
}

void UIQuery::RaycastAll(Vector2 pointerPoint, std::vector<RaycastResult>& results) {
    results.clear();
    UIFrame& frame = UIFrame::Shared();
    // Build has to precede Raycast: the frame's items hold raw pointers that are good only while
    // the hierarchy is unchanged.
    frame.Build();
    frame.Raycast(pointerPoint, results);
}

GameObject* UIQuery::TopMostHit(Vector2 pointerPoint) {
    std::vector<RaycastResult> hits;
    RaycastAll(pointerPoint, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool UIQuery::CenterOf(const GameObject* element, Vector2& pointerPoint, Vector2& drawPoint) {
    const RectTransform* rt = element ? element->GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    pointerPoint = rt->screenCenter();
    drawPoint = ScreenToDrawPoint(pointerPoint);
    return true;
}

UIQuery::TapCheck UIQuery::CheckTap(const GameObject* element) {
    TapCheck c;
    PrepareUI();
    if (!element) {
        c.error = "does not exist";
        return c;
    }
    if (!CenterOf(element, c.pointerPoint, c.drawPoint)) {
        c.error = "is not a UI element (it has no RectTransform)";
        return c;
    }
    const WidgetState s = StateOf(element);
    // The first failing test names the error, so an inactive element with alpha 0 reports "is not
    // active". `visible` already includes `active`, hence this order.
    if (!s.active) {
        c.error = "is not active";
    } else if (!s.visible) {
        c.error = "is hidden (alpha 0)";
    } else if (!s.blocksRaycasts) {
        c.error = "does not take taps (a canvas group does not block raycasts)";
    } else if (!s.interactable) {
        c.error = "is not interactable";
    } else if (GameObject* top = TopMostHit(c.pointerPoint); !top) {
        c.error = fmt::format("takes no tap at ({}, {}): nothing there takes taps", c.drawPoint.x, c.drawPoint.y);
    } else if (!top->transform()->IsChildOf(element->transform())) {
        c.error = fmt::format("is covered by {} at ({}, {})", PathOf(top), c.drawPoint.x, c.drawPoint.y);
    }
    return c;
}

Text* UIQuery::TextOf(const GameObject* element) { return element ? element->GetComponent<Text>() : nullptr; }

std::string UIQuery::PathOf(const GameObject* go) {
    std::string path;
    // Climbs from the leaf and prepends each name: "Leaf", "Child/Leaf", "Root/Child/Leaf". Null
    // gives an empty path.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace engine::ui
