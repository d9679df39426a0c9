/*
 * Translates an image's settings and placement into one DrawSprite for the draw list, with slice
 * or fill data only for the types that use it.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine::ui {

void Image::Emit(DrawList& out, const GraphicPlacement& where) const {
    DrawSprite s;
    s.sprite = sprite;
    s.dest = where.dest;
    s.pivot = where.pivot;
    s.rotation = where.rotation;
    s.color = drawColor(where.alpha);
    if (type == Type::Sliced) {
        s.sliced = true;
        // The scale is the inverse of the multiplier: 2 gives 0.5, so borders are half as thick.
        // Zero or negative values fall back to 1, which avoids a division by zero.
        s.sliceScale = pixelsPerUnitMultiplier > 0.f ? 1.f / pixelsPerUnitMultiplier : 1.f;
    } else if (type == Type::Filled) {
        s.fillAmount = Mathf::Clamp01(fillAmount);
        switch (fillMethod) {
            case FillMethod::Horizontal:
                s.fill = engine::FillMethod::Horizontal;
                s.fillFromEnd = fillOrigin == Right;
                break;
            case FillMethod::Vertical:
                s.fill = engine::FillMethod::Vertical;
                s.fillFromEnd = fillOrigin == Top;
                break;
            default:
                s.fill = engine::FillMethod::Radial360;
                break;
        }
        // An empty fill adds nothing to the list.
        if (s.fillAmount <= 0.f) return;
    }
    out.Add(s);
}

}  // namespace engine::ui
