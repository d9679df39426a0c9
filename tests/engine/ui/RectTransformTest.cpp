/*
 * Tests how a rectangle is worked out from anchors, pivot, anchored position and size, and how it
 * stays in step with the object's Transform. Layout fields written on a child give its screen
 * rectangle, while a position, scale or rotation set on the Transform shows up in the rectangle
 * and in point tests. Screen coordinates start at the bottom left with y upward; draw rectangles
 * count y from the top.
 */
#include "UiFixture.h"

namespace uitest {
namespace {

class Rects : public UiFixture {
protected:
    // A 400 x 200 parent whose bottom-left corner is at (100, 300).
    Rects() { parent = Place(UIFactory::CreateObject("Parent", canvas->transform()), {100, 300}, {400, 200}); }
    RectTransform* Child() { return RectTransform::Of(UIFactory::CreateObject("Child", parent->transform())); }
    RectTransform* parent = nullptr;
};

TEST_F(Rects, AnchorsPivotAndOffsetsGiveTheScreenRectangle) {
    // The parent spans x 100 to 500 and y 300 to 500. sizeDelta adds to the distance between the
    // anchors: with point anchors it is the size itself, stretched it gives 400 - 20 = 380 and 200
    // - 40 = 160. In the top-right case the corner (500, 500) moves by (-10, -20) to (490, 480),
    // so the lower left is (390, 430).
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"pivot at the corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {300, 400, 100, 50}},
        {"top-right anchor, offset in", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 430, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 320, 380, 160}},
        {"stretched across, fixed height at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 470, 400, 30}},
    };
    RectTransform* child = Child();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchoredPosition;
        child->sizeDelta = c.sizeDelta;
        EXPECT_EQ(child->screenRect(), c.screen);
        // Flips y within the 1280 high screen: the first case gives 1280 - 375 - 50 = 855.
        EXPECT_EQ(child->drawRect(), Rect(c.screen.x, 1280.f - c.screen.y - c.screen.height, c.screen.width, c.screen.height));
    }
}

TEST_F(Rects, OffsetAndEdgeHelpersKeepTheAnchors) {
    RectTransform* child = Child();
    child->Stretch();
    // Offsets are measured from the parent's corners: the lower left goes to (110, 320) and the
    // upper right to (470, 460), hence 360 x 140.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->screenRect(), Rect(110, 320, 360, 140));
    // The top edge lands 15 below the parent's 500, at 485, and the bottom 50 lower, at 435; the
    // horizontal extent must stay as it was.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    EXPECT_EQ(child->screenRect(), Rect(110, 435, 360, 50));
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->size().x, 100.f);
}

// Game code moves UI objects through their Transform: the rectangle follows.
TEST_F(Rects, ALocalPositionWrittenThroughTheTransformIsTakenOver) {
    RectTransform* child = Child();
    child->Place({0, 0}, {50, 50}, {100, 50});
    EXPECT_EQ(child->screenRect(), Rect(150, 350, 100, 50));
    // The parent's pivot is its bottom-left corner, so local = anchored position here.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(50, 50, 0));
    child->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(child->screenRect(), Rect(100, 300, 100, 50));
    EXPECT_EQ(child->anchoredPosition, Vector2(0, 0));

    // Reparenting keeps the place on screen.
    RectTransform* other = Place(UIFactory::CreateObject("Other", canvas->transform()), {0, 0}, {50, 50});
    child->transform()->SetParent(other->transform());
    EXPECT_EQ(child->screenRect(), Rect(100, 300, 100, 50));
    // Keeping the place means the anchored position is rewritten: Other's corner is at (0, 0), so
    // (0, 0) under the old parent becomes (100, 300).
    EXPECT_EQ(child->anchoredPosition, Vector2(100, 300));
}

TEST_F(Rects, ScaleAndRotationApplyAroundThePivotInDrawingAndHitTests) {
    Image* img = Box("Pulse", parent->transform(), {0, 0}, {100, 100});
    RectTransform* rt = RectTransform::Of(img->gameObject());
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {200, 100};  // centre of the parent
    img->transform()->SetLocalScale({1.2f, 1.2f, 1.f});
    EXPECT_EQ(rt->screenRect(), Rect(240, 340, 120, 120));
    // The unscaled box starts at (250, 350), so this point is inside only because the scale is
    // applied.
    EXPECT_TRUE(rt->ContainsScreenPoint({245, 345}));
    EXPECT_FALSE(rt->ContainsScreenPoint({360, 400}));  // the maximum edge is outside

    img->transform()->SetLocalScale({2.f, 1.f, 1.f});
    img->transform()->SetLocalRotation(90.f);  // now 100 wide and 200 high
    EXPECT_TRUE(rt->ContainsScreenPoint({300, 490}));
    // Without the rotation the box would reach from 200 to 400 in x and contain this point.
    EXPECT_FALSE(rt->ContainsScreenPoint({390, 400}));
    Vector2 local;
    ASSERT_TRUE(rt->ScreenToLocal({300, 450}, local));
    // The point is 50 above the pivot. Undoing the quarter turn puts that along local x, and
    // undoing the scale of 2 halves it to 25.
    EXPECT_NEAR(local.x, 25.f, 1e-3f);
    EXPECT_NEAR(local.y, 0.f, 1e-3f);

    img->transform()->SetLocalScale({0.f, 0.f, 1.f});
    // A zero scale can't be inverted, so no local point exists and the call reports false.
    EXPECT_FALSE(rt->ScreenToLocal({300, 400}, local));
}

TEST_F(Rects, TheRootCanvasCoversTheReferenceScreenWhateverItWasGiven) {
    RectTransform* root = RectTransform::Of(canvas->gameObject());
    root->sizeDelta = {10, 10};
    canvas->transform()->SetLocalScale({3, 3, 1});
    // The step is what puts the root back to screen size and unit scale, replacing the values
    // written above.
    e.Step();
    EXPECT_EQ(root->screenRect(), Rect(0, 0, 720, 1280));
    EXPECT_EQ(canvas->transform()->localScale(), Vector3(1, 1, 1));
    // World positions of widgets are screen pixels, as on an overlay canvas.
    EXPECT_EQ(parent->transform()->position(), Vector3(100, 300, 0));
}

}  // namespace
}  // namespace uitest
