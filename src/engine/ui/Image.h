#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite (by name in the sprite library; none draws a plain rectangle) tinted by its colour.
// Filled images show `fillAmount` of the sprite: horizontally from the left (or the right),
// vertically from the bottom (or the top), or radially. The draw list knows radial fills from
// the top only, so the radial kinds and origins all draw that way.
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;  // clamped to 0..1 when drawn
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced: a larger multiplier draws the sprite's borders thinner.
    float pixelsPerUnitMultiplier = 1.f;

    void Emit(DrawList& out, const GraphicPlacement& where) const override;
};

}  // namespace engine::ui
