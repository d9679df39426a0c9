#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game::widgets {

// Shows that a list scrolls: a shade fades the edge beyond which more of the list lies (with an
// arrow on the bottom one), and goes once that end of the list is in view.
class ScrollHint : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> viewport;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::Image> topEdge;
    engine::Ref<engine::ui::Image> bottomEdge;

    void Update() override;

    // Whether more of the list lies above or below the view.
    bool MoreAbove() const;
    bool MoreBelow() const;

private:
    bool Extents(engine::Rect& view, engine::Rect& list) const;
    int Shown() const;  // the edges to show, one bit each

    int shown_ = -1;  // the edges last shown, one bit each (-1: none applied yet)
};

// Adds the hint to a list: its edges are shaded towards `shade`, the colour behind the list.
ScrollHint* AddScrollHint(engine::ui::ScrollRect& list, engine::Color shade);

}  // namespace game::widgets
