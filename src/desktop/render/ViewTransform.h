#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace desktop {

// Where the logical 720 x 1280 screen lands in an output of some pixel size: scaled to fit and
// centred, with bars on the two other sides (letterbox or pillarbox).
struct ViewTransform {
    static constexpr float kLogicalWidth = 720.f;
    static constexpr float kLogicalHeight = 1280.f;

    float scale = 1.f;
    float offsetX = 0.f, offsetY = 0.f;  // whole pixels

    static ViewTransform Letterbox(int outputWidth, int outputHeight);

    // Logical draw space (origin top-left, y down) to output pixels and back.
    engine::Vector2 ToOutput(engine::Vector2 logical) const {
        return {offsetX + logical.x * scale, offsetY + logical.y * scale};
    }
    engine::Vector2 ToLogical(engine::Vector2 output) const {
        return {(output.x - offsetX) / scale, (output.y - offsetY) / scale};
    }
    // The logical screen's area in output pixels.
    engine::Rect viewport() const {
        return {offsetX, offsetY, kLogicalWidth * scale, kLogicalHeight * scale};
    }

    // A window point (in window coordinates, which differ from output pixels on high-DPI
    // screens) to the pointer's space: logical pixels with the origin bottom-left.
    engine::Vector2 WindowToPointer(engine::Vector2 windowPoint, engine::Vector2 windowSize,
                                    engine::Vector2 outputSize) const;
};

}  // namespace desktop
