/*
 * Runs the layout passes through the shared row-and-column code with isVertical false, axis 0 for
 * widths and 1 for heights; the width input pass starts with the LayoutGroup step.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children left to right in sibling order.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine::ui
