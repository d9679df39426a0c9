#include "game/ui/widgets/ScrollHint.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UINode.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

namespace {

constexpr float kEdgeHeight = 56.f;
constexpr float kSlack = 1.f;  // less than a unit beyond the view is no more list

}  // namespace

// The content's bounds in the view's own space (y up) and the view's rectangle there. The hint
// asks every frame, on every page, shown or not: the walk goes from the content up to the view
// only, not on to the canvas, and a content right under its view (every list's) asks for the
// view's size once. A content outside the view's hierarchy is compared on the screen.
bool ScrollHint::Extents(engine::Rect& view, engine::Rect& list) const {
    if (!viewport || !content) return false;
    engine::Transform* const top = viewport->transform();
    engine::Transform* const inner = content->transform();
    const auto local = [](const engine::Transform* t) {
        const engine::Vector3 p = t->localPosition();
        const engine::Vector3 s = t->localScale();
        return engine::ui::UIMatrix::TRS({p.x, p.y}, t->localRotation(), {s.x, s.y});
    };
    if (inner->parent() == top) {
        const engine::Vector2 size = viewport->size();
        view = {-viewport->pivot.x * size.x, -viewport->pivot.y * size.y, size.x, size.y};
        content->SyncWith(size, viewport->pivot, true);
        const engine::Vector2 own = content->SizeIn(size, true);
        list = local(inner).Bounds({-content->pivot.x * own.x, -content->pivot.y * own.y, own.x, own.y});
        return true;
    }
    engine::ui::UIMatrix m;
    for (engine::Transform* t = inner; t != top; t = t->parent()) {
        if (!t) {
            // Screen space is y up as the view's own; draw space is not.
            view = viewport->screenRect();
            list = content->screenRect();
            return true;
        }
        if (engine::ui::RectTransform* rt = engine::ui::NodeOf(t->gameObject()).rect) rt->SyncTransform();
        m = local(t) * m;
    }
    view = viewport->rect();
    list = m.Bounds(content->rect());
    return true;
}

bool ScrollHint::MoreAbove() const { return (Shown() & 1) != 0; }

bool ScrollHint::MoreBelow() const { return (Shown() & 2) != 0; }

int ScrollHint::Shown() const {
    engine::Rect view, list;
    if (!Extents(view, list)) return 0;
    return (list.YMax() > view.YMax() + kSlack ? 1 : 0) | (list.YMin() < view.YMin() - kSlack ? 2 : 0);
}

void ScrollHint::Update() {
    const int shown = Shown();
    if (shown == shown_) return;
    shown_ = shown;
    if (topEdge) topEdge->gameObject()->SetActive(shown & 1);
    if (bottomEdge) bottomEdge->gameObject()->SetActive(shown & 2);
}

ScrollHint* AddScrollHint(engine::ui::ScrollRect& list, engine::Color shade) {
    engine::GameObject* go = list.gameObject();
    auto* hint = go->AddComponent<ScrollHint>();
    hint->viewport = list.viewport ? list.viewport.get() : engine::ui::RectTransform::Of(go);
    hint->content = list.content;
    const auto edge = [&](const char* name, const char* sprite, bool top) {
        engine::ui::Image* image = Picture(name, go->transform(), sprite);
        image->color = shade;
        engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(image->gameObject());
        rt->anchorMin = {0.f, top ? 1.f : 0.f};
        rt->anchorMax = {1.f, top ? 1.f : 0.f};
        rt->pivot = {0.5f, top ? 1.f : 0.f};
        rt->anchoredPosition = {0.f, 0.f};
        rt->sizeDelta = {0.f, kEdgeHeight};
        image->gameObject()->SetActive(false);
        return image;
    };
    hint->topEdge = edge("MoreAbove", "ui_fade_up", true);
    hint->bottomEdge = edge("MoreBelow", "ui_fade_down", false);
    engine::ui::Image* arrow = Picture("Arrow", hint->bottomEdge->transform(), "icon_more_below");
    engine::ui::RectTransform::Of(arrow->gameObject())->Place({0.5f, 0.f}, {0.f, 20.f}, {44.f, 28.f});
    return hint;
}

}  // namespace game::widgets
