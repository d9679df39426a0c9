/*
 * Fits the logical screen into an output and maps window points back to it, flipping y for the
 * pointer.
 */
#include "desktop/render/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace desktop {

ViewTransform ViewTransform::Letterbox(int outputWidth, int outputHeight) {
    ViewTransform t;
    if (outputWidth <= 0 || outputHeight <= 0) return t;
    // The tighter side decides: 1080 x 1080 gives min(1.5, 0.84375), a picture 607.5 wide, and
    // offsetX = floor(236.25) = 236.
    t.scale = std::min(outputWidth / kLogicalWidth, outputHeight / kLogicalHeight);
    t.offsetX = std::floor((outputWidth - kLogicalWidth * t.scale) / 2.f);
    t.offsetY = std::floor((outputHeight - kLogicalHeight * t.scale) / 2.f);
    return t;
}

engine::Vector2 ViewTransform::WindowToPointer(engine::Vector2 windowPoint, engine::Vector2 windowSize,
                                               engine::Vector2 outputSize) const {
    const float dpiX = windowSize.x > 0.f ? outputSize.x / windowSize.x : 1.f;
    const float dpiY = windowSize.y > 0.f ? outputSize.y / windowSize.y : 1.f;
    const engine::Vector2 logical = ToLogical({windowPoint.x * dpiX, windowPoint.y * dpiY});
    return {logical.x, kLogicalHeight - logical.y};
}

}  // namespace desktop
