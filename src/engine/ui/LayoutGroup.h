#pragma once
#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Base of the containers that place their children: the children that count are the active
// ones with a RectTransform that do not ignore layout, in sibling order. A group drives its
// children's anchors, positions and (when it controls their size) sizes; it asks for the size
// its children need.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    uint32_t uiKinds() const override { return kLayoutController | kLayoutElement; }

    float minWidth() const override { return totals_[0].min; }
    float preferredWidth() const override { return totals_[0].preferred; }
    float flexibleWidth() const override { return totals_[0].flexible; }
    float minHeight() const override { return totals_[1].min; }
    float preferredHeight() const override { return totals_[1].preferred; }
    float flexibleHeight() const override { return totals_[1].flexible; }

    void CalculateLayoutInputHorizontal() override;

    const std::vector<RectTransform*>& rectChildren() const { return children_; }

protected:
    struct Totals {
        float min = 0.f, preferred = 0.f, flexible = 0.f;
    };
    RectTransform* rect() const;
    float AlignmentOnAxis(int axis) const;
    // Offset of the children's block from the start edge when it needs `requiredWithoutPadding`.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // Places a child along one axis: anchored to the left or top edge, `pos` in from it.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

    std::vector<RectTransform*> children_;
    Totals totals_[2];
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart. Controlling a child's
// size along an axis gives it its layout sizes (minimum, preferred, and a share of the surplus
// by flexibility); force-expand counts every child as flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;
};

}  // namespace engine::ui
