#include <gtest/gtest.h>

#include "desktop/render/ViewTransform.h"

namespace {

using desktop::ViewTransform;
using engine::Vector2;

TEST(ViewTransform, FitsTheLogicalScreenAndCentresIt) {
    const struct {
        int w, h;
        float scale, x, y;
    } cases[] = {
        {540, 960, 0.75f, 0, 0},      // the default window: exact fit
        {720, 1280, 1.f, 0, 0},
        {1080, 1280, 1.f, 180, 0},    // wider: bars left and right
        {720, 1600, 1.f, 0, 160},     // taller: bars above and below
        {1920, 1080, 0.84375f, 656, 0},
    };
    for (const auto& c : cases) {
        const ViewTransform t = ViewTransform::Letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(t.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.offsetX, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.offsetY, c.y) << c.w << "x" << c.h;
    }
}

TEST(ViewTransform, WindowPointsBecomePointerPositionsFromTheBottomLeft) {
    // A high-DPI window: 540 x 960 points drawn on 1080 x 1920 pixels.
    const ViewTransform hiDpi = ViewTransform::Letterbox(1080, 1920);
    const Vector2 window{540, 960}, output{1080, 1920};
    EXPECT_EQ(hiDpi.WindowToPointer({0, 0}, window, output), Vector2(0, 1280));
    EXPECT_EQ(hiDpi.WindowToPointer({270, 480}, window, output), Vector2(360, 640));
    EXPECT_EQ(hiDpi.WindowToPointer({540, 960}, window, output), Vector2(720, 0));

    // Pillarboxed: a point on the left bar lies left of the logical screen.
    const ViewTransform wide = ViewTransform::Letterbox(1080, 1280);
    EXPECT_EQ(wide.WindowToPointer({180, 1280}, {1080, 1280}, {1080, 1280}), Vector2(0, 0));
    EXPECT_LT(wide.WindowToPointer({10, 640}, {1080, 1280}, {1080, 1280}).x, 0.f);
}

}  // namespace
