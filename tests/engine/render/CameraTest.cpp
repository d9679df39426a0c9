#include <gtest/gtest.h>

#include "engine/ExpectNear.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

using namespace engine;
using engine::testing::ExpectNear;

namespace {

Camera* MakeCamera(Vector3 position, float orthographicSize, const char* tag = "MainCamera") {
    GameObject* go = CreateGameObject("Camera");
    go->tag = tag;
    go->transform()->SetPosition(position);
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = orthographicSize;
    return cam;
}

}  // namespace

// Screen points are the pointer's: 720 x 1280, origin bottom-left; the camera shows
// 2 x orthographicSize world units vertically and 720/1280 of that horizontally.
TEST(Camera, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        Vector3 cameraPosition;
        float size;
        Vector3 screen;
        Vector3 world;
    };
    const Case cases[] = {
        {{0, 0, -10}, 6.4f, {360, 640, 0}, {0, 0, -10}},         // centre of the screen
        {{0, 0, -10}, 6.4f, {0, 0, 10}, {-3.6f, -6.4f, 0}},      // bottom-left corner, 10 in front
        {{0, 0, -10}, 6.4f, {720, 1280, 10}, {3.6f, 6.4f, 0}},   // top-right corner
        {{0, 0, -10}, 5.f, {0, 1280, 1000}, {-2.8125f, 5.f, 990}},  // top-left at the far plane
        {{2, -1, -10}, 5.f, {360 + 128, 640 - 64, 10}, {3.f, -1.5f, 0}},  // moved camera
        {{0, 0, -10}, 10.f, {720, 640, 10}, {5.625f, 0, 0}},     // wider view, right edge
    };
    for (const Case& c : cases) {
        Engine e;
        Camera* cam = MakeCamera(c.cameraPosition, c.size);
        SCOPED_TRACE(::testing::Message() << "camera size " << c.size << " screen " << c.screen.x << "," << c.screen.y);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST(Camera, DrawPointsHaveTheOriginTopLeft) {
    Engine e;
    Camera* cam = MakeCamera({0, 0, -10}, 6.4f);
    EXPECT_EQ(cam->pixelsPerUnit(), 100.f);
    const Vector2 p = cam->WorldToDrawPoint({1.f, 2.f, 0.f});
    EXPECT_NEAR(p.x, 460.f, 1e-3f);
    EXPECT_NEAR(p.y, 440.f, 1e-3f);  // 2 units up is 200 pixels above the middle
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
    EXPECT_EQ(cam->pixelHeight(), 1280);
}

TEST(Camera, MainPrefersTheTaggedCameraAndIgnoresInactiveOnes) {
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({}, 5.f, "Untagged");
    EXPECT_EQ(Camera::main(), plain);  // the only camera
    Camera* tagged = MakeCamera({}, 5.f);
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
    Destroy(tagged->gameObject());
    e.Step();
    EXPECT_EQ(Camera::main(), plain);
}
