/*
 * Pins each active child to the container's top-left corner at a running offset, then takes the
 * container's height from the final offset.
 */
#include "game/ui/widgets/RowStack.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace game::widgets {

void RowStack::Arrange() {
    using engine::ui::RectTransform;
    float y = padding;
    bool any = false;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        RectTransform* rt = engine::ui::NodeOf(go).rect;
        if (!rt || !go->activeSelf()) continue;
        // Take over a local position written meanwhile, then place the row.
        rt->SyncTransform();
        rt->anchorMin = rt->anchorMax = {0.f, 1.f};
        rt->pivot = {0.f, 1.f};
        // y counts downwards from the top while anchored positions count upwards, hence the minus.
        rt->anchoredPosition = {0.f, -y};
        rt->SyncTransform();
        y += rt->sizeDelta.y + spacing;
        any = true;
    }
    // Swaps the spacing after the last row for the bottom padding. Two rows of 100 with spacing 8
    // and padding 20 reach 236, corrected to 248.
    if (any) y += padding - spacing;
    RectTransform* own = RectTransform::Of(gameObject());
    own->SyncTransform();
    // Without an active row the height is 0, padding included.
    own->sizeDelta.y = any ? y : 0.f;
    own->SyncTransform();
}

}  // namespace game::widgets
