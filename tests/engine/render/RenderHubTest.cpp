/*
 * Builds small scenes, steps the engine one frame and reads back the draw list that the hub made
 * from them, so no pixels are compared. The fixture supplies an engine, an enabled hub and a main
 * camera showing 100 pixels a unit. Tests place sprites, change their fields, then call Drawn() or
 * Only(), which step a frame before reading. Expected positions are in screen pixels on a 720 x
 * 1280 view with the origin top-left, so the world origin lands on (360, 640).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestHelpers.h"
#include "engine/log/LogCapture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"

using namespace engine;
using render_test::MainCamera;
using render_test::Place;

namespace {

struct RenderHubTest : testing::Test {
    // Members are initialised in this order: the engine must exist before the hub is added to it
    // and before the camera's object is created.
    Engine engine;
    RenderHub* hub = engine.AddSystem(std::make_unique<RenderHub>());
    Camera* camera = MainCamera();

    void SetUp() override {
        // Runs before each test, but names already in the shared library are skipped, so repeating
        // it changes nothing.
        render_test::RegisterTestSprites();
        hub->SetEnabled(true);
    }

    // Sprite names of the frame's sprite commands, in draw order.
    std::vector<std::string> Drawn() {
        // The step rebuilds the list, so changes made since the last call show up in the result.
        engine.Step();
        std::vector<std::string> names;
        for (const DrawCommand& c : hub->drawList().commands())
            if (c.kind == DrawCommand::Kind::Sprite) names.push_back(c.sprite.sprite);
        return names;
    }
    // For scenes that should give exactly one command of any kind. The reference points into the
    // hub's list, so read it before the next step rebuilds that list.
    const DrawSprite& Only() {
        engine.Step();
        const auto& commands = hub->drawList().commands();
        EXPECT_EQ(commands.size(), 1u);
        return commands.front().sprite;
    }
};

}  // namespace

// The layer outranks the order: the backdrop has order 100 but stays behind gold at -3, because
// Map comes before Unit. Only equal layer and order fall back to creation.
TEST_F(RenderHubTest, WorldIsOrderedByLayerThenOrderThenCreation) {
    // Made in this order; drawn back to front by the layer list "Default", "Map", "Unit", "Effect", "UI".
    Place("a", "star", "Effect", 0);
    Place("b", "gem", "Unit", 5);
    Place("c", "gold", "Unit", -3);
    Place("d", "backdrop", "Map", 100);
    Place("e", "heart", "Unit", 5);  // same layer and order as b: made later, drawn later
    Place("f", "lock", "Default", 9);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"lock", "backdrop", "gold", "gem", "heart",
                                                 "star"}));
}

TEST_F(RenderHubTest, OrderChangesAndScenesOwnLayerListTakeEffectNextFrame) {
    SpriteRenderer* low = Place("low", "gem", "Unit", 0);
    Place("high", "gold", "Unit", 1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gem", "gold"}));
    low->sortingOrder = 2;  // what a height-based sorter does as a unit walks down the screen
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gold", "gem"}));
    // The new layer list is in place before the next frame is sorted. Ground comes first in it, so
    // even order 100 there stays behind order 1 in Unit.
    low->sortingLayerName = "Ground";
    SortingLayers::Set({"Ground", "Unit"});
    low->sortingOrder = 100;
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gem", "gold"}));
}

TEST_F(RenderHubTest, OnlyActiveEnabledVisibleRenderersAreDrawn) {
    SpriteRenderer* hidden = Place("hidden", "gem");
    SpriteRenderer* disabled = Place("disabled", "gold");
    SpriteRenderer* inactive = Place("inactive", "heart");
    SpriteRenderer* clear = Place("clear", "lock");
    Place("shown", "star");
    Place("empty", "");
    hidden->visible = false;
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    clear->color = Color::White().WithAlpha(0.f);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"star"}));

    // All of these share one layer and order, so creation order decides. Renderers that were
    // switched off return to their old places instead of joining at the end.
    hidden->visible = true;
    disabled->SetEnabled(true);
    inactive->gameObject()->SetActive(true);
    Destroy(clear->gameObject());
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gem", "gold", "heart", "star"}));
}

TEST_F(RenderHubTest, SpriteIsPlacedThroughTheCameraAtItsPixelsPerUnitAndScale) {
    // icon_gold is 64 x 64 pixels at 100 a unit: 0.64 units, 64 screen pixels at scale 1.
    SpriteRenderer* r = Place("coin", "gold", "Default", 0, {1.f, 2.f, 0.f});
    r->transform()->SetLocalScale({2.f, 0.5f, 1.f});
    r->transform()->SetRotation(30.f);
    r->color = Color(1, 0, 0, 0.5f);
    const DrawSprite& d = Only();
    EXPECT_EQ(d.sprite, "gold");
    // 64 pixels times the scale: 64 * 2 = 128 wide and 64 * 0.5 = 32 high. The size is that of the
    // unrotated rectangle; the turn is carried separately in rotation.
    EXPECT_NEAR(d.dest.width, 128.f, 1e-3f);
    EXPECT_NEAR(d.dest.height, 32.f, 1e-3f);
    EXPECT_NEAR(d.dest.Center().x, 460.f, 1e-3f);  // 1 unit right of the middle
    EXPECT_NEAR(d.dest.Center().y, 440.f, 1e-3f);  // 2 units up, with y running down
    EXPECT_NEAR(d.rotation, 30.f, 1e-4f);
    EXPECT_EQ(d.color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(d.flipX);

    // Half the orthographic size doubles the pixels per unit to 200, so the width is 0.64 * 2 *
    // 200 = 256. With the camera moved onto the coin, its centre falls mid-screen.
    camera->orthographicSize = 3.2f;  // zoom in twice
    camera->transform()->SetPosition({1.f, 2.f, -10.f});
    const DrawSprite& zoomed = Only();
    EXPECT_NEAR(zoomed.dest.width, 256.f, 1e-3f);
    EXPECT_NEAR(zoomed.dest.Center().x, 360.f, 1e-3f);
    EXPECT_NEAR(zoomed.dest.Center().y, 640.f, 1e-3f);
}

TEST_F(RenderHubTest, MirroringComesFromFlipsAndNegativeScale) {
    // The barrel turns about a point left of its middle, so a mirror must move the pivot too.
    struct Case {
        bool flipX, flipY;
        Vector3 scale;
        bool drawnFlipped;
        float extraRotation;
    };
    // Each flip or negative scale on either axis toggles the drawn flipX, so two of them cancel. A
    // net vertical mirror also adds a half turn, which is why (-1, -1) ends unflipped at 180
    // degrees.
    const Case cases[] = {
        {false, false, {1, 1, 1}, false, 0.f},
        {true, false, {1, 1, 1}, true, 0.f},
        {false, false, {-1, 1, 0}, true, 0.f},  // an enemy facing left: (-s, s, 0)
        {true, false, {-1, 1, 1}, false, 0.f},
        {false, true, {1, 1, 1}, true, 180.f},  // a vertical mirror is a horizontal one turned round
        {false, false, {-1, -1, 1}, false, 180.f},
    };
    const Sprite& barrel = SpriteLibrary::Shared().Get("long_barrel");
    for (const Case& c : cases) {
        SpriteRenderer* r = Place("barrel", "long_barrel", "Default", 0, {0.5f, 0.f, 0.f});
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->transform()->SetLocalScale(c.scale);
        const DrawSprite& d = Only();
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " scale " << c.scale.x << ","
                                        << c.scale.y);
        EXPECT_EQ(d.flipX, c.drawnFlipped);
        EXPECT_NEAR(d.rotation, c.extraRotation, 1e-4f);
        // The barrel's pivot is 36/128 = 0.28125 of its width from the left; mirrored, it is
        // 0.71875. The object at x = 0.5 puts it at 360 + 50 = 410 pixels either way.
        const float pivotX = c.drawnFlipped ? 1.f - barrel.pivot.x : barrel.pivot.x;
        EXPECT_NEAR(d.pivot.x, pivotX, 1e-6f);
        // The pivot lands on the object's position whatever the mirroring.
        EXPECT_NEAR(d.dest.x + d.pivot.x * d.dest.width, 410.f, 1e-3f);
        EXPECT_NEAR(d.dest.y + d.pivot.y * d.dest.height, 640.f, 1e-3f);
        // Removed at once, so that the next case's Only() again finds a single command.
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(RenderHubTest, AnimationPoseMovesScalesAndTurnsTheSpriteInLocalSpace) {
    SpriteRenderer* r = Place("unit", "gold");
    r->transform()->SetLocalScale({-1.f, 1.f, 1.f});  // facing left: a forward lunge goes left
    r->pose.offset = {0.5f, 0.f};
    r->pose.scale = {1.5f, 1.f};
    r->pose.rotation = 10.f;
    const DrawSprite& d = Only();
    // The offset passes through the object's scale: 0.5 * -1 is half a unit left, 360 - 50 = 310.
    // The width is 64 * 1.5 = 96, and the pose's rotation keeps its sign under the mirror.
    EXPECT_NEAR(d.dest.Center().x, 310.f, 1e-3f);
    EXPECT_NEAR(d.dest.width, 96.f, 1e-3f);
    EXPECT_NEAR(d.rotation, 10.f, 1e-4f);
    EXPECT_NEAR(r->size().x, 0.96f, 1e-5f);
}

TEST_F(RenderHubTest, ParticlesAreDrawnInTheirSystemsPlaceInTheOrder) {
    Place("behind", "gem", "Unit", 0);
    GameObject* fx = CreateGameObject("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sortingLayerName = "Effect";
    // With no emission of its own, the system holds just the three particles emitted by hand, and
    // each becomes its own sprite command.
    ps->emissionRate = 0.f;
    ps->Emit(3);
    Place("front", "star", "UI", 0);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gem", "particle_dot", "particle_dot", "particle_dot", "star"}));
}

TEST_F(RenderHubTest, OverlaysFollowTheWorldInTheirOrder) {
    Place("world", "gem");
    std::vector<int> calls;
    auto overlay = [&calls](int tag) {
        return [&calls, tag](DrawList& list) {
            calls.push_back(tag);
            DrawText t;
            t.text = std::to_string(tag);
            list.Add(t);
        };
    };
    // Added ahead of the overlay with order 0, so the test tells sorting by order from plain
    // insertion order.
    hub->AddLayerRenderer(10, overlay(2));
    const int first = hub->AddLayerRenderer(0, overlay(1));
    hub->AddLayerRenderer(10, overlay(3));  // same order: after the one added before
    engine.Step();
    const auto& commands = hub->drawList().commands();
    // Stops the test here if the count is off, since the lines below index up to 3.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(commands[1].text.text, "1");
    EXPECT_EQ(commands[2].text.text, "2");
    EXPECT_EQ(commands[3].text.text, "3");

    // Removal goes by the id that AddLayerRenderer returned, not by the order value. The calls are
    // cleared first because the earlier step already recorded all three.
    hub->RemoveLayerRenderer(first);
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

// Effects over the interface: the world's front layers draw at an overlay's place, between the
// interface (order 100) and what stands above it (200), in their own order.
TEST_F(RenderHubTest, FrontSortingLayersDrawnAsAnOverlayGoBetweenTheOverlaysAroundTheirOrder) {
    Place("map", "backdrop", "Map", 0);
    Place("coin", "gold", "UI", 1);
    Place("spark", "star", "Effect", 0);
    Place("burst", "gem", "UI", 0);
    const auto text = [](const char* what) {
        return [what](DrawList& list) {
            DrawText t;
            t.text = what;
            list.Add(t);
        };
    };
    hub->AddLayerRenderer(100, text("interface"));
    hub->AddLayerRenderer(200, text("dialog"));
    // Unlike Drawn(), this keeps the text commands, so the overlays' places among the sprites can
    // be seen.
    const auto order = [this] {
        engine.Step();
        std::vector<std::string> names;
        for (const DrawCommand& c : hub->drawList().commands())
            names.push_back(c.kind == DrawCommand::Kind::Sprite ? c.sprite.sprite : c.text.text);
        return names;
    };
    // The named layer and those after it in the list leave the world pass and are drawn at 150.
    // Effect takes UI along, and inside the overlay the usual sorting holds: star (Effect), gem
    // (UI 0), gold (UI 1).
    hub->DrawSortingLayersAsOverlay("Effect", 150);
    EXPECT_EQ(order(), (std::vector<std::string>{"backdrop", "interface", "star", "gem", "gold", "dialog"}));
    // Now only UI is moved, so star returns to the world pass, below the interface.
    hub->DrawSortingLayersAsOverlay("UI", 150);  // replaces the earlier choice
    EXPECT_EQ(order(), (std::vector<std::string>{"backdrop", "star", "interface", "gem", "gold", "dialog"}));
    hub->DrawSortingLayersAsOverlay("", 150);
    EXPECT_EQ(order(), (std::vector<std::string>{"backdrop", "star", "gem", "gold", "interface", "dialog"}));
}

TEST_F(RenderHubTest, DisabledHubBuildsNothingUntilAskedAndClearsToTheCameraBackground) {
    Place("world", "gem");
    int overlayCalls = 0;
    hub->AddLayerRenderer(0, [&](DrawList&) { ++overlayCalls; });
    hub->SetEnabled(false);
    engine.StepFrames(3);
    EXPECT_TRUE(hub->drawList().commands().empty());
    EXPECT_EQ(overlayCalls, 0);

    camera->backgroundColor = Color::FromHexRGB(0x102030);
    // Rebuild() works while the hub is disabled and runs the overlays too. This overlay adds no
    // command, so the one in the list is the gem.
    hub->Rebuild();  // a screenshot of the current state
    EXPECT_EQ(hub->drawList().commands().size(), 1u);
    EXPECT_EQ(overlayCalls, 1);
    EXPECT_EQ(hub->clearColor(), Color::FromHexRGB(0x102030));
}

TEST_F(RenderHubTest, WithoutACameraOnlyOverlaysAreDrawn) {
    Place("world", "gem");
    hub->AddLayerRenderer(0, [](DrawList& list) { list.Add(DrawText{}); });
    // The camera must be gone before the step. The gem is then left out, the overlay still runs,
    // and the clear colour falls back to black.
    DestroyImmediate(camera->gameObject());
    engine.Step();
    ASSERT_EQ(hub->drawList().commands().size(), 1u);
    EXPECT_EQ(hub->drawList().commands()[0].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(hub->clearColor(), Color::Black());
}

TEST_F(RenderHubTest, OffScreenSpritesAreLeftOut) {
    Place("far", "gem", "Default", 0, {20.f, 0.f, 0.f});
    // The centre is at 360 + 380 = 740 pixels, so the sprite spans 708 to 772 and 12 pixels lie
    // inside the 720-pixel view. The far one is centred at 2360.
    Place("edge", "gold", "Default", 0, {3.8f, 0.f, 0.f});  // half outside the right edge
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gold"}));
}

TEST_F(RenderHubTest, UnknownLayersAndSpritesWarnOnceAndStillDraw) {
    LogCapture log;
    Place("typo", "gem", "Unitz", 5);
    Place("base", "gold", "Default", 0);
    Place("missing", "no_such_sprite_for_the_hub", "Default", 1);
    // The order fits the unknown layer being sorted as Default, where 5 follows 0 and 1. The
    // missing sprite keeps its place under the placeholder's name.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"gold", "__placeholder", "gem"}));
    // A second frame meets the same two unknown names; the count of 2 below shows that neither
    // warning is repeated.
    Drawn();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unitz"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no_such_sprite_for_the_hub"));
}
