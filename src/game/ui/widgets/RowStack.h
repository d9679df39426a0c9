#pragma once
#include "engine/scene/Component.h"

namespace game::widgets {

// The container of a scrolling list: Arrange() stacks its active children from the top in
// sibling order, `spacing` apart, and makes the container as tall as the stack. It lays out only
// when asked (after the list changed), so a frame in which nothing changed costs nothing.
class RowStack : public engine::Component {
public:
    float spacing = 8.f;
    float padding = 8.f;  // above the first row and below the last

    void Arrange();
};

}  // namespace game::widgets
