#include "game/ui/widgets/ScrollHint.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

namespace {

constexpr float kEdgeHeight = 56.f;
constexpr float kSlack = 1.f;  // less than a pixel beyond the view is no more list

}  // namespace

bool ScrollHint::MoreAbove() const {
    return viewport && content && content->drawRect().YMin() < viewport->drawRect().YMin() - kSlack;
}

bool ScrollHint::MoreBelow() const {
    return viewport && content && content->drawRect().YMax() > viewport->drawRect().YMax() + kSlack;
}

void ScrollHint::Update() {
    const int shown = (MoreAbove() ? 1 : 0) | (MoreBelow() ? 2 : 0);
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
