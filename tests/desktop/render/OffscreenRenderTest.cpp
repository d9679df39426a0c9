#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "desktop/render/OffscreenRenderer.h"
#include "engine/log/LogCapture.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawSprite;
using engine::FillMethod;
using engine::Image;
using engine::Rect;
using Pixel = engine::Image::Pixel;

constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

// A 16 x 16 picture in four quarters: red | green on top, blue | white below, so every quarter of
// a drawn sprite tells which part of the image landed there. (Not 2 x 2: SDL's software triangle
// filler samples textures that small wrongly.)
engine::Sprite Quadrants(Pixel topLeft = kRed) {
    engine::Sprite s;
    // The name is the same whatever colour is passed, so adding a second version to the library
    // replaces the first.
    s.name = "test.quadrants";
    s.image = Image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            s.image.Set(x, y, y < 8 ? (x < 8 ? topLeft : kGreen) : (x < 8 ? kBlue : kWhite));
    return s;
}

// A 12 x 12 panel with a 4-pixel border: red corners, green edges, a blue centre.
engine::Sprite Panel() {
    engine::Sprite s;
    s.name = "test.panel";
    s.image = Image(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 0 to 3 and 8 to 11 are border, 4 to 7 centre. A pixel in both a
            // border column and a border row is a corner, in just one of them an edge.
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            s.image.Set(x, y, edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen : kBlue);
        }
    s.border = {4, 4, 4, 4};
    return s;
}

// Names no sprite, so the area is filled with the plain colour.
DrawSprite Rectangle(Rect r, Color c) {
    DrawSprite d;
    d.dest = r;
    d.color = c;
    return d;
}

// Leaves tint, rotation, pivot and fill at their defaults; tests set on the returned copy just
// what they examine.
DrawSprite SpriteAt(const std::string& name, Rect r) {
    DrawSprite d;
    d.sprite = name;
    d.dest = r;
    return d;
}

class OffscreenRender : public ::testing::Test {
protected:
    // The renderer already exists at this point. It looks sprites up in the library when it draws,
    // which is why tests can go on adding and replacing them.
    void SetUp() override {
        library.Add(Quadrants());
        library.Add(Panel());
    }
    // Renders the list on a black background.
    desktop::OffscreenRenderer& Draw(const DrawList& list) {
        // Each render starts from a fresh background, so a test can draw list after list on the
        // same renderer.
        offscreen.Render(list, Color::Black());
        return offscreen;
    }
    Pixel At(int x, int y) const { return offscreen.PixelAt(x, y); }

    // Declared before the renderer, which is constructed with it, and therefore destroyed after
    // it.
    engine::SpriteLibrary library;
    desktop::OffscreenRenderer offscreen{720, 1280, desktop::FontService::Instance(), library};
};

// How many pixels of two pictures of one size differ, and where the first one is.
int DifferingPixels(const Image& a, const Image& b, std::string* first = nullptr) {
    int differing = 0;
    // Walks the first picture's size and reads the second at the same places, so both must have
    // the same dimensions.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.At(x, y) == b.At(x, y)) && !differing++ && first) *first = std::to_string(x) + "," + std::to_string(y);
    return differing;
}

// Compares the three colour channels within the tolerance and leaves alpha out.
void ExpectNear(Pixel actual, Pixel expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(OffscreenRender, StartsWithoutAnyVideoDriverAndHasTheLogicalSize) {
    ASSERT_TRUE(offscreen.ok());
    // The renderer must work without SDL's video subsystem, so that it needs no display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(offscreen.surface()->w, 720);
    EXPECT_EQ(offscreen.surface()->h, 1280);
}

TEST_F(OffscreenRender, RectanglesLandWhereTheListPutsThemInDrawOrder) {
    DrawList list;
    list.Add(Rectangle({100, 100, 200, 100}, Color::Red()));
    list.Add(Rectangle({250, 150, 100, 100}, Color::Blue()));          // over the red one's corner
    list.Add(Rectangle({0, 1200, 720, 80}, Color(0.f, 1.f, 0.f, 0.5f)));  // half-transparent green
    Draw(list);

    // The points sit on both sides of the edges. Red spans x 100 to 299, so 99 is background; blue
    // starts at 250, so 249 is still red and 299 is already blue. Half-transparent green over
    // black gives 255 * 0.5, about 128.
    const struct {
        int x, y;
        Pixel expected;
    } points[] = {
        {101, 101, kRed}, {299, 199, kBlue}, {249, 199, kRed}, {300, 150, kBlue},
        {99, 100, kBlack}, {100, 99, kBlack}, {360, 640, kBlack}, {10, 1250, {0, 128, 0, 255}},
    };
    for (const auto& p : points)
        ExpectNear(At(p.x, p.y), p.expected, 1, "at " + std::to_string(p.x) + "," + std::to_string(p.y));
}

TEST_F(OffscreenRender, SpriteIsScaledTintedAndMirrored) {
    DrawList list;
    list.Add(SpriteAt("test.quadrants", {0, 0, 200, 200}));
    DrawSprite tinted = SpriteAt("test.quadrants", {300, 0, 200, 200});
    // Colours multiply channel by channel, so this is the half grey tint; it turns a white texel
    // into about 128 in each channel.
    tinted.color = Color(1.f, 1.f, 1.f, 1.f) * Color(0.5f, 0.5f, 0.5f, 1.f);
    list.Add(tinted);
    DrawSprite mirrored = SpriteAt("test.quadrants", {0, 300, 200, 200});
    mirrored.flipX = true;
    list.Add(mirrored);
    DrawSprite faded = SpriteAt("test.quadrants", {300, 300, 200, 200});
    faded.color = Color(1.f, 1.f, 1.f, 0.5f);
    list.Add(faded);
    Draw(list);

    ExpectNear(At(50, 50), kRed, 1, "top-left quarter");
    ExpectNear(At(150, 50), kGreen, 1, "top-right quarter");
    ExpectNear(At(50, 150), kBlue, 1, "bottom-left quarter");
    ExpectNear(At(150, 150), kWhite, 1, "bottom-right quarter");
    ExpectNear(At(350, 50), {128, 0, 0, 255}, 2, "tinted red");
    ExpectNear(At(450, 150), {128, 128, 128, 255}, 2, "tinted white");
    ExpectNear(At(50, 350), kGreen, 1, "mirrored: green on the left");
    ExpectNear(At(150, 350), kRed, 1, "mirrored: red on the right");
    ExpectNear(At(350, 350), {128, 0, 0, 255}, 2, "half-transparent red over black");
    // Tint, mirroring and opacity are applied while drawing, so four looks share one upload.
    EXPECT_EQ(offscreen.rasterizer().spriteTextures().uploads(), 1u) << "one texture for the sprite, however often drawn";
}

TEST_F(OffscreenRender, RotationTurnsCounterClockwiseAboutThePivot) {
    DrawList list;
    // The default pivot is the centre, here (200, 200). Turned a quarter counter-clockwise, the
    // top-left quarter around (150, 150) moves to (150, 250), where red is expected.
    DrawSprite turned = SpriteAt("test.quadrants", {100, 100, 200, 200});
    turned.rotation = 90.f;  // the top row (red, green) turns to the left side, red at the bottom
    list.Add(turned);
    DrawSprite aboutCorner = SpriteAt("test.quadrants", {400, 400, 100, 100});
    // With the pivot at (400, 400), a half turn carries the area 400 to 500 over to 300 to 400 on
    // both axes. The red quarter next to the pivot ends up at 350 to 400, the white one at 300 to
    // 350.
    aboutCorner.pivot = {0.f, 0.f};
    aboutCorner.rotation = 180.f;  // turns about its top-left corner, up and to the left of it
    list.Add(aboutCorner);
    Draw(list);

    ExpectNear(At(150, 250), kRed, 1, "red quarter after a quarter turn");
    ExpectNear(At(150, 150), kGreen, 1, "green quarter after a quarter turn");
    ExpectNear(At(250, 250), kBlue, 1, "blue quarter after a quarter turn");
    ExpectNear(At(250, 150), kWhite, 1, "white quarter after a quarter turn");
    ExpectNear(At(375, 375), kRed, 1, "half turn about the corner: red lands up-left of the pivot");
    ExpectNear(At(325, 325), kWhite, 1, "half turn about the corner: white farthest out");
    ExpectNear(At(450, 450), kBlack, 1, "nothing left where the sprite was");
}

TEST_F(OffscreenRender, TinySpritesTurnAndSliceLikeBigOnes) {
    // 2 x 2 quarters, and a 3 x 3 panel with one-pixel borders.
    engine::Sprite tiny;
    tiny.name = "test.tiny";
    tiny.image = Image(2, 2);
    tiny.image.Set(0, 0, kRed), tiny.image.Set(1, 0, kGreen), tiny.image.Set(0, 1, kBlue), tiny.image.Set(1, 1, kWhite);
    library.Add(tiny);
    engine::Sprite panel;
    panel.name = "test.tiny_panel";
    panel.image = Image(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) panel.image.Set(x, y, x == 1 && y == 1 ? kBlue : kRed);
    panel.border = {1, 1, 1, 1};
    library.Add(panel);
    // Smoothing would mix neighbouring texels across these greatly enlarged images, and the checks
    // below ask for exact colours.
    offscreen.rasterizer().spriteTextures().SetSmooth(false);

    DrawList list;
    DrawSprite turned = SpriteAt("test.tiny", {100, 100, 200, 200});
    turned.rotation = 90.f;
    list.Add(turned);
    DrawSprite sliced = SpriteAt("test.tiny_panel", {400, 100, 200, 200});
    sliced.sliced = true;
    // A border of one texel at scale 10 is drawn 10 pixels wide, so 405 lies in the corner and 412
    // is already past the left border.
    sliced.sliceScale = 10.f;
    list.Add(sliced);
    Draw(list);
    EXPECT_EQ(At(150, 250), kRed);
    EXPECT_EQ(At(150, 150), kGreen);
    EXPECT_EQ(At(250, 250), kBlue);
    EXPECT_EQ(At(250, 150), kWhite);
    EXPECT_EQ(At(405, 105), kRed) << "corner";
    EXPECT_EQ(At(412, 150), kBlue) << "the border stays 10 pixels wide";
}

// Each case draws the four-colour sprite with one fill setting and asks of every quarter whether
// its own colour shows. A radial fill starts at the top: clockwise, a quarter covers the top-right
// and three quarters leave out just the top-left.
TEST_F(OffscreenRender, FillAmountsClipTheSprite) {
    struct Case {
        const char* name;
        FillMethod fill;
        bool fromEnd;
        float amount;
        // Quarters expected drawn: top-left, top-right, bottom-left, bottom-right.
        bool tl, tr, bl, br;
    } cases[] = {
        {"horizontal half from the left", FillMethod::Horizontal, false, 0.5f, true, false, true, false},
        {"horizontal half from the right", FillMethod::Horizontal, true, 0.5f, false, true, false, true},
        {"vertical half from the bottom", FillMethod::Vertical, false, 0.5f, false, false, true, true},
        {"vertical half from the top", FillMethod::Vertical, true, 0.5f, true, true, false, false},
        {"radial quarter, clockwise from the top", FillMethod::Radial360, false, 0.25f, false, true, false, false},
        {"radial three quarters", FillMethod::Radial360, false, 0.75f, false, true, true, true},
        {"radial quarter, counter-clockwise", FillMethod::Radial360, true, 0.25f, true, false, false, false},
        {"nothing filled", FillMethod::Horizontal, false, 0.f, false, false, false, false},
        {"all filled", FillMethod::Radial360, false, 1.f, true, true, true, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        DrawSprite s = SpriteAt("test.quadrants", {100, 100, 200, 200});
        s.fill = c.fill;
        s.fillFromEnd = c.fromEnd;
        s.fillAmount = c.amount;
        list.Add(s);
        Draw(list);
        // Sample each quarter away from the centre lines, where a radial edge could pass.
        const Pixel tl = At(140, 130), tr = At(260, 130), bl = At(140, 270), br = At(260, 270);
        // Compares two truth values, so a quarter drawn where it should be cut off fails just as a
        // missing one does.
        EXPECT_EQ(tl == kRed, c.tl) << c.name << ": top-left";
        EXPECT_EQ(tr == kGreen, c.tr) << c.name << ": top-right";
        EXPECT_EQ(bl == kBlue, c.bl) << c.name << ": bottom-left";
        EXPECT_EQ(br == kWhite, c.br) << c.name << ": bottom-right";
        // Not being red could also mean a wrong colour, so a cut-off quarter must show the
        // background itself.
        if (!c.tl) {
            EXPECT_EQ(tl, kBlack) << c.name << ": cleared part stays background";
        }
    }
}

TEST_F(OffscreenRender, FillEdgeIsAtTheAmountOfTheWidth) {
    DrawList list;
    DrawSprite bar = Rectangle({100, 100, 400, 20}, Color::Red());
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.3f;  // 120 of the 400 pixels
    list.Add(bar);
    Draw(list);
    // The edge falls at 100 + 120 = 220; the two samples leave two pixels of room on either side
    // of it.
    EXPECT_EQ(At(218, 110), kRed);
    EXPECT_EQ(At(222, 110), kBlack);
}

TEST_F(OffscreenRender, NineSlicedSpriteKeepsItsCornersAndStretchesTheRest) {
    DrawList list;
    DrawSprite s = SpriteAt("test.panel", {100, 100, 300, 200});
    s.sliced = true;
    s.sliceScale = 5.f;  // 4-pixel borders drawn 20 pixels wide
    list.Add(s);
    Draw(list);
    // With 20-pixel borders the corners cover x 100 to 119 and 380 to 399, and y 100 to 119 and
    // 280 to 299. The points at 126 lie just past a border, where a stretched corner would still
    // show red.
    ExpectNear(At(110, 110), kRed, 1, "top-left corner");
    ExpectNear(At(390, 290), kRed, 1, "bottom-right corner");
    ExpectNear(At(126, 110), kGreen, 1, "top edge just past the corner");
    ExpectNear(At(250, 110), kGreen, 1, "top edge");
    ExpectNear(At(110, 200), kGreen, 1, "left edge");
    ExpectNear(At(126, 126), kBlue, 1, "centre starts after the border");
    ExpectNear(At(250, 200), kBlue, 1, "centre");
}

// A translucent sliced sprite drawn from its source (a button pulsing in size is never baked) is
// blended once everywhere: its pieces neither overlap (a brighter seam) nor leave a gap, at any
// scale and off whole pixels.
TEST_F(OffscreenRender, TheSlicesOfATranslucentSpriteMeetWithoutSeams) {
    engine::Sprite white;
    white.name = "test.white";
    white.image = Image(12, 12);
    white.border = {4, 4, 4, 4};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) white.image.Set(x, y, {255, 255, 255, 200});  // not one colour
    // One opaque corner texel keeps the image from being a single colour. A sprite of one colour
    // would be filled as a plain area, and the nine slices would never be drawn.
    white.image.Set(0, 0, kWhite);
    library.Add(white);
    DrawList list;
    DrawSprite s = SpriteAt("test.white", {100.3f, 100.6f, 400.7f, 130.2f});
    s.sliced = true;
    // Borders of 4 * 3.3 = 13.2 pixels, on a sprite that starts at a fraction of a pixel, put
    // every inner seam between whole pixels.
    s.sliceScale = 3.3f;
    s.color = Color(1.f, 1.f, 1.f, 0.5f);
    list.Add(s);
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{541, 963}}) {
        desktop::OffscreenRenderer r(w, h, desktop::FontService::Instance(), library);
        // Without baking, each slice is drawn from the source image, the path on which
        // neighbouring slices could overlap or gape.
        r.rasterizer().SetBaking(false);
        r.Render(list, Color::Black());
        const desktop::ViewTransform view = desktop::ViewTransform::Letterbox(w, h);
        // Inside the sprite, a pixel in from its edges and its first texel's corner.
        const int x0 = static_cast<int>(std::ceil(view.offsetX + 115 * view.scale)), x1 = static_cast<int>(view.offsetX + 499 * view.scale);
        const int y0 = static_cast<int>(std::ceil(view.offsetY + 115 * view.scale)), y1 = static_cast<int>(view.offsetY + 229 * view.scale);
        // The middle of the centre slice is far from any seam, so it gives the value of a single
        // blend.
        const Pixel inside = r.PixelAt((x0 + x1) / 2, (y0 + y1) / 2);
        int wrong = 0;
        std::string first;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (std::abs(r.PixelAt(x, y).r - inside.r) > 1 && !wrong++) first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(wrong, 0) << "pixels not blended once at " << w << " x " << h << ", the first at " << first;
        // 200 / 255 of coverage at half alpha is about 0.39, and 0.39 of 255 is 100.
        EXPECT_NEAR(inside.r, 100, 2) << "a texel of alpha 200 at half alpha over black";
    }
}

TEST_F(OffscreenRender, ClipRectanglesNestAndPop) {
    DrawList list;
    list.PushClip({100, 100, 300, 300});
    list.PushClip({200, 0, 400, 250});  // inside the first: 200..400 x 100..250
    // Fills the whole screen, so whatever shows is the shape of the clip and not of the rectangle.
    list.Add(Rectangle({0, 0, 720, 1280}, Color::Red()));
    list.PopClip();
    list.Add(Rectangle({0, 300, 720, 50}, Color::Blue()));  // only the first clip applies
    list.PopClip();
    list.PushClip({600, 600, 0, 100});  // empty: draws nothing (not "no clipping")
    list.Add(Rectangle({0, 0, 720, 1280}, Color::Green()));
    list.PopClip();
    list.PopClip();  // one pop too many is ignored
    // Drawn after the extra pop: it shows in full if the clip stack came back to no clipping.
    list.Add(Rectangle({0, 1000, 50, 50}, Color::White()));
    Draw(list);

    EXPECT_EQ(At(250, 150), kRed);
    EXPECT_EQ(At(150, 150), kBlack) << "outside the inner clip";
    EXPECT_EQ(At(250, 260), kBlack) << "below the inner clip";
    EXPECT_EQ(At(150, 320), kBlue);
    EXPECT_EQ(At(450, 320), kBlack) << "outside the outer clip";
    EXPECT_EQ(At(700, 700), kBlack) << "the empty clip hid the green";
    EXPECT_EQ(At(10, 1010), kWhite);
}

TEST_F(OffscreenRender, UnknownSpriteShowsThePlaceholder) {
    // Capture has to begin before the draw, since the warning is logged while the sprite is looked
    // up. The test leaves the placeholder's look open and asks just that something shows and that
    // the log gives the name.
    engine::LogCapture log;
    DrawList list;
    list.Add(SpriteAt("no.such.sprite", {0, 0, 100, 100}));
    Draw(list);
    const Pixel p = At(50, 50);
    EXPECT_NE(p, kBlack);
    EXPECT_TRUE(log.Contains("no.such.sprite"));
}

TEST_F(OffscreenRender, ReplacedSpriteIsUploadedAgain) {
    DrawList list;
    list.Add(SpriteAt("test.quadrants", {0, 0, 100, 100}));
    Draw(list);
    ExpectNear(At(25, 25), kRed, 1, "before");
    // The sprite has the same name but new pixels, so a texture cached by name alone would go on
    // showing red. The second upload proves that the replacement was noticed.
    library.Add(Quadrants(kBlue));
    Draw(list);
    ExpectNear(At(25, 25), kBlue, 1, "after the library replaced the sprite");
    EXPECT_EQ(offscreen.rasterizer().spriteTextures().uploads(), 2u);
}

TEST_F(OffscreenRender, LetterboxesIntoAnOutputOfAnotherShape) {
    // The height fits at scale 1, so 1080 - 720 = 360 spare columns are split into bars of 180.
    // The picture covers x 180 to 899, and the bars stay black although the background colour is
    // blue.
    desktop::OffscreenRenderer wide(1080, 1280, desktop::FontService::Instance(), library);
    DrawList list;
    list.Add(Rectangle({0, 0, 720, 1280}, Color::Red()));
    wide.Render(list, Color::Blue());
    EXPECT_EQ(wide.PixelAt(179, 640), kBlack) << "bar on the left";
    EXPECT_EQ(wide.PixelAt(180, 640), kRed);
    EXPECT_EQ(wide.PixelAt(899, 640), kRed);
    EXPECT_EQ(wide.PixelAt(900, 640), kBlack) << "bar on the right";
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheFrame) {
    // The process id keeps the folder apart from that of another test process running at the same
    // time.
    const auto dir = std::filesystem::temp_directory_path() / ("desktop-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    DrawList list;
    // Covers the top-left quarter alone, so one sample shows the list's content and another the
    // background colour.
    list.Add(Rectangle({0, 0, 360, 640}, Color::Green()));

    std::string error;
    ASSERT_TRUE(desktop::SaveScreenshot(list, path, Color::Blue(), &error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 720);
    EXPECT_EQ(png->h, 1280);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](int x, int y) {
        // Rows may be padded, so the offset uses the surface's pitch and not w * 4.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(10, 10), kGreen);
    EXPECT_EQ(pixel(700, 1270), kBlue);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    // The folder does not exist, so the write must fail, and the message must name the path that
    // was asked for.
    const std::string bad = (dir / "missing-folder" / "frame.png").string();
    EXPECT_FALSE(desktop::SaveScreenshot(list, bad, Color::Blue(), &error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Software rendering keeps sprites that are drawn the same way frame after frame as ready-made
// textures; what shows must not change when that happens.
TEST_F(OffscreenRender, BakedSpritesLookLikeDirectlyDrawnOnes) {
    library.Add(Panel());
    DrawList list;
    // An opaque floor over the whole screen: the two renders compared below may have different
    // background colours without any effect on the result.
    list.Add(Rectangle({0, 0, 720, 1280}, Color(0.1f, 0.2f, 0.3f, 1.f)));
    DrawSprite turned = SpriteAt("test.quadrants", {60, 60, 180, 120});
    turned.rotation = 30.f;
    turned.color = Color(1.f, 0.5f, 0.5f, 0.8f);
    list.Add(turned);
    DrawSprite panel = SpriteAt("test.panel", {300, 60, 300, 160});
    panel.sliced = true;
    panel.sliceScale = 3.f;
    list.Add(panel);
    DrawSprite bar = SpriteAt("test.quadrants", {60, 400, 400, 60});
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.37f;
    list.Add(bar);
    DrawSprite dial = SpriteAt("test.quadrants", {500, 400, 150, 150});
    dial.fill = FillMethod::Radial360;
    dial.fillAmount = 0.6f;
    dial.flipX = true;
    list.Add(dial);

    desktop::OffscreenRenderer direct(720, 1280, desktop::FontService::Instance(), library);
    // The reference, drawn from the source images in a single frame.
    direct.rasterizer().SetBaking(false);
    direct.Render(list);
    const Image expected = direct.ToImage();

    Draw(list);
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 0u) << "a sprite drawn once is not baked";
    Draw(list);
    Draw(list);
    // After three equal frames the turned sprite, the panel, the bar and the dial each have a
    // bake. The floor names no sprite and has none.
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 4u);
    const Image baked = offscreen.ToImage();

    int differing = 0;
    // The lowest sprite, the dial, ends at y 550, so the rows from 600 down hold nothing but the
    // floor.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 720; ++x) {
            const Pixel a = expected.At(x, y), b = baked.At(x, y);
            // A pixel counts when any one channel is off by more than 48, which lets small
            // differences of filtering pass.
            if (std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 || std::abs(a.b - b.b) > 48) ++differing;
        }
    // Baked copies land on whole pixels: only edge pixels may differ.
    EXPECT_LT(differing, 600) << "of the " << 720 * 600 << " pixels compared";
}

// A sprite taller than it is wide (a turret's barrel) turned by quarters is baked into a texture of
// the turned shape: it must fill that texture, centred, as the sprite drawn without a bake does,
// in the window's way of drawing (bakes composited into the surface) and through SDL's copies.
TEST_F(OffscreenRender, ANarrowSpriteTurnedByQuartersIsBakedWholeAndInPlace) {
    engine::Sprite barrel;
    barrel.name = "test.barrel";
    barrel.image = Image(16, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 16; ++x) barrel.image.Set(x, y, y < 10 ? kRed : x < 8 ? kGreen : kWhite);
    library.Add(barrel);

    for (const float rotation : {0.f, 90.f, 180.f, 270.f, -90.f}) {
        for (const bool direct : {true, false}) {
            SCOPED_TRACE(std::to_string(rotation) + (direct ? " composited" : " through SDL"));
            DrawList list;
            list.Add(Rectangle({0, 0, 720, 1280}, Color(0.1f, 0.1f, 0.3f, 1.f)));
            DrawSprite s = SpriteAt("test.barrel", {300, 500, 48, 120});
            s.rotation = rotation;
            s.pivot = {0.5f, 0.7f};  // turned about a point below its centre, as a turret's head is
            list.Add(s);

            desktop::OffscreenRenderer unbaked(720, 1280, desktop::FontService::Instance(), library);
            unbaked.rasterizer().SetBaking(false);
            unbaked.Render(list);
            desktop::OffscreenRenderer baked(720, 1280, desktop::FontService::Instance(), library);
            if (!direct) baked.rasterizer().SetDirectTarget(nullptr);
            for (int i = 0; i < 3; ++i) baked.Render(list);
            ASSERT_EQ(baked.rasterizer().bakedCount(), 1u);

            const Image a = unbaked.ToImage(), b = baked.ToImage();
            const Pixel background = a.At(0, 0);
            int drawn = 0;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) drawn += !(b.At(x, y) == background);
            EXPECT_NEAR(drawn, 48 * 120, 2 * (48 + 120)) << "as many pixels as the sprite's box";
            std::string first;
            EXPECT_LE(DifferingPixels(a, b, &first), 4 * (48 + 120)) << "only along the edges; the first at " << first;
        }
    }
}

// Baked sprites composited into the surface here land exactly as SDL's own copies and blends put
// them: opaque, translucent, clear and tinted texels, clipped, at the screen's edges.
TEST_F(OffscreenRender, BakesCompositedDirectlyEqualSdlsCopiesPixelForPixel) {
    engine::Sprite ring;
    ring.name = "test.ring";
    ring.image = Image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32, r2 = dx * dx + dy * dy;
            // Clear beyond radius 30, opaque between 24 and 30, translucent inside: the three
            // kinds of texel that a composite may treat differently, in one image.
            ring.image.Set(x, y, r2 > 30 * 30 ? Pixel{0, 0, 0, 0} : r2 > 24 * 24 ? Pixel{250, 120, 30, 255} : Pixel{40, 200, 90, 100});
        }
    library.Add(ring);
    DrawList list;
    list.Add(Rectangle({0, 0, 720, 1280}, Color(0.3f, 0.2f, 0.1f, 1.f)));
    list.Add(SpriteAt("test.ring", {100, 100, 300, 300}));  // large enough to be drawn in pieces
    DrawSprite tinted = SpriteAt("test.ring", {500, 200, 250, 250});  // past the right edge
    tinted.color = Color(1.f, 0.6f, 0.6f, 0.7f);
    list.Add(tinted);
    DrawSprite turned = SpriteAt("test.quadrants", {80, 600, 200, 120});
    turned.rotation = 20.f;
    list.Add(turned);
    list.PushClip({0, 900, 720, 200});
    list.Add(SpriteAt("test.ring", {200, 800, 400, 400}));  // clipped above and below
    list.PopClip();

    desktop::OffscreenRenderer bySdl(720, 1280, desktop::FontService::Instance(), library);
    // Without a direct target this renderer hands its bakes to SDL. The check below makes sure the
    // other one does composite directly; otherwise the test would compare one path with itself.
    bySdl.rasterizer().SetDirectTarget(nullptr);
    ASSERT_TRUE(offscreen.rasterizer().direct());
    // Both renderers see the same three frames, so both have moved on to their bakes when the
    // pictures are compared.
    for (int i = 0; i < 3; ++i) {
        bySdl.Render(list, Color::Black());
        Draw(list);
    }
    // Equal counts show that the two renderers made the same choices about what to bake, so a
    // difference in pixels can come only from the compositing.
    ASSERT_EQ(offscreen.rasterizer().bakedCount(), bySdl.rasterizer().bakedCount());
    ASSERT_GE(offscreen.rasterizer().bakedCount(), 3u);
    EXPECT_EQ(DifferingPixels(bySdl.ToImage(), offscreen.ToImage()), 0);
}

// A bake composited directly keeps only what it draws: a colour a row for a gradient from top to
// bottom (a sky), the pieces that are not empty for a sparse one (stars over the sky), and shows
// the same pixels as SDL's copies of a whole bake.
TEST_F(OffscreenRender, BakesKeepOnlyWhatTheyDrawAndShowTheSame) {
    engine::Sprite sky;
    sky.name = "test.sky";
    sky.image = Image(16, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 16; ++x) sky.image.Set(x, y, {uint8_t(20 + y), 40, uint8_t(200 - y), 255});
    library.Add(sky);
    engine::Sprite stars;
    stars.name = "test.stars";
    stars.image = Image(256, 256);
    for (const auto& [x, y] : {std::pair{20, 30}, {160, 60}, {40, 120}, {200, 200}})
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) stars.image.Set(x + dx, y + dy, {255, 255, 255, 160});
    library.Add(stars);

    DrawList list;
    DrawSprite whole = SpriteAt("test.sky", {0, 0, 720, 1280});
    list.Add(whole);
    DrawSprite veil = SpriteAt("test.sky", {0, 900, 720, 300});
    veil.color = Color(1.f, 1.f, 1.f, 0.5f);  // translucent rows blend
    list.Add(veil);
    list.Add(SpriteAt("test.stars", {0, 0, 720, 1280}));

    desktop::OffscreenRenderer bySdl(720, 1280, desktop::FontService::Instance(), library);
    bySdl.rasterizer().SetDirectTarget(nullptr);
    for (int i = 0; i < 3; ++i) {
        bySdl.Render(list, Color::Black());
        Draw(list);
    }
    ASSERT_EQ(offscreen.rasterizer().bakedCount(), 3u);
    std::string first;
    EXPECT_EQ(DifferingPixels(bySdl.ToImage(), offscreen.ToImage(), &first), 0) << "the first at " << first;
    const size_t screen = 720u * 1280u * 4u;
    EXPECT_LT(offscreen.rasterizer().bakedBytes(), screen / 8)
        << "three screens of bakes kept in an eighth of one: two gradients and four stars";
}

// Bakes take at most their budget: a bake with no room is made by dropping those not drawn in the
// frame, the least recently drawn first, or not made (its sprite is drawn from its texture).
TEST_F(OffscreenRender, BakesStayWithinTheirBudget) {
    DrawList first, second;
    for (int i = 0; i < 3; ++i) {
        // Three sizes: three bakes (a bake is the same for every position).
        DrawSprite s = SpriteAt("test.quadrants", {20.f + 230.f * i, 100, 200.f - 4.f * i, 200});
        s.color = Color(1.f, 1.f, 1.f, 0.9f);  // tinted: baked
        first.Add(s);
        s.dest.y = 700;
        s.color = Color(0.9f, 1.f, 1.f, 1.f);
        second.Add(s);
    }
    desktop::OffscreenRenderer unbaked(720, 1280, desktop::FontService::Instance(), library);
    unbaked.rasterizer().SetBaking(false);
    unbaked.Render(first);
    const Image expected = unbaked.ToImage();

    const size_t one = 200u * 200u * 4u;
    offscreen.rasterizer().bakeBudgetBytes = 2 * one + one / 2;
    for (int i = 0; i < 4; ++i) {
        Draw(first);
        EXPECT_LE(offscreen.rasterizer().bakedBytes(), offscreen.rasterizer().bakeBudgetBytes);
    }
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 2u) << "the third has no room while the others are drawn";
    const Image drawn = offscreen.ToImage();
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 720; ++x) {
            const Pixel a = expected.At(x, y), b = drawn.At(x, y);
            differing += std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
        }
    EXPECT_LT(differing, 3 * 4 * 200) << "the one without a bake drawn all the same; only edges may differ";
    for (int i = 0; i < 4; ++i) {
        Draw(second);
        EXPECT_LE(offscreen.rasterizer().bakedBytes(), offscreen.rasterizer().bakeBudgetBytes);
    }
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 2u) << "the first list's bakes made room for the second's";

    // A new sprite ahead of baked ones in the list takes no room from them: they are drawn later
    // in the same frame, and were in the last. Nothing is baked again frame after frame.
    DrawList third;
    DrawSprite ahead = SpriteAt("test.quadrants", {20, 1000, 150, 150});
    ahead.color = Color(0.8f, 1.f, 1.f, 1.f);
    third.Add(ahead);
    for (const engine::DrawCommand& c : second.commands()) third.Add(c.sprite);
    const uint64_t made = offscreen.rasterizer().bakesMade();
    for (int i = 0; i < 150; ++i) Draw(third);  // past the time a bake with no room waits to be tried again
    EXPECT_EQ(offscreen.rasterizer().bakesMade(), made + 1)
        << "the new one tried once, not again while there is no room for it, and nothing baked again";
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 2u);
    EXPECT_LE(offscreen.rasterizer().bakedBytes(), offscreen.rasterizer().bakeBudgetBytes);
}

// A sprite of one colour (the veils behind dialogs, flat panels) is filled straight into the
// surface from its first frame on, with the pixels its bake would give, and takes no memory.
TEST_F(OffscreenRender, ASpriteOfOneColourIsFilledFromTheFirstFrameAsItsBakeWouldDrawIt) {
    engine::Sprite white;
    white.name = "test.white";
    white.image = Image(4, 4);
    white.border = {1, 1, 1, 1};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white.image.Set(x, y, kWhite);
    library.Add(white);
    // Starts as a copy, so the glass has the same size and border; its name and texels are then
    // replaced.
    engine::Sprite glass = white;
    glass.name = "test.glass";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) glass.image.Set(x, y, {90, 160, 220, 140});
    library.Add(glass);

    DrawList list;
    list.Add(SpriteAt("test.quadrants", {0, 0, 720, 1280}));  // something to veil
    DrawSprite veil = SpriteAt("test.white", {0, 0, 720, 1280});
    // Black at 0.62 leaves 38 percent of what lies beneath: white drops from 255 to about 97.
    veil.color = Color(0.f, 0.f, 0.f, 0.62f);
    list.Add(veil);
    // Fractional edges force a rounding choice, and the direct fill must round to the same pixels
    // as the bake does.
    DrawSprite panel = SpriteAt("test.white", {40.4f, 300.7f, 301.3f, 180.2f});  // off whole pixels
    panel.color = Color(0.9f, 0.4f, 0.2f, 1.f);
    panel.sliced = true;
    panel.sliceScale = 6.f;
    list.Add(panel);
    DrawSprite pane = SpriteAt("test.glass", {600, 500, 200, 200});  // past the right edge
    pane.color = Color(1.f, 0.8f, 0.8f, 0.7f);
    pane.flipX = true;
    list.Add(pane);
    list.PushClip({0, 900, 720, 100});
    list.Add(SpriteAt("test.glass", {100, 850, 500, 300}));  // clipped above and below
    list.PopClip();

    desktop::OffscreenRenderer bySdl(720, 1280, desktop::FontService::Instance(), library);
    bySdl.rasterizer().SetDirectTarget(nullptr);
    // This renderer gets three frames so that it draws from bakes, while the direct one below is
    // compared after its very first frame.
    for (int i = 0; i < 3; ++i) bySdl.Render(list, Color::Black());
    ASSERT_GE(bySdl.rasterizer().bakedCount(), 4u);
    ASSERT_TRUE(offscreen.rasterizer().direct());
    Draw(list);
    std::string first;
    EXPECT_EQ(DifferingPixels(bySdl.ToImage(), offscreen.ToImage(), &first), 0) << "the first at " << first;
    // Two more frames give everything the chance to be baked. The count of 1 then shows that the
    // one-colour sprites stayed plain fills.
    for (int i = 0; i < 2; ++i) Draw(list);
    EXPECT_EQ(offscreen.rasterizer().bakedCount(), 1u) << "only the picture under the veil is baked";
}

TEST_F(OffscreenRender, ABakedSpriteFollowsItsTintAndItsReplacement) {
    DrawList list;
    DrawSprite s = SpriteAt("test.quadrants", {100, 100, 200, 200});
    s.rotation = 180.f;
    list.Add(s);
    Draw(list);
    // The second equal frame is what makes the bake that the rest of the test tries to outdate.
    Draw(list);
    ASSERT_EQ(offscreen.rasterizer().bakedCount(), 1u);
    ExpectNear(At(250, 250), kRed, 1, "turned half a circle: red bottom-right");

    DrawList tinted;
    // Changes s alone: the list filled above keeps its own untinted copy and is drawn again
    // further down.
    s.color = Color(0.f, 0.f, 0.f, 1.f);
    tinted.Add(s);
    Draw(tinted);
    EXPECT_EQ(At(250, 250), kBlack) << "a new tint is drawn at once, not from the old bake";

    // Position, turn and tint match the first bake exactly, so only the library's change can tell
    // the renderer that the bake is stale.
    library.Add(Quadrants(kBlue));
    Draw(list);
    ExpectNear(At(250, 250), kBlue, 1, "the replaced sprite shows, not the old bake");
}

// Opaque sprites are drawn without blending; what shows must stay the same: a transparent pixel
// or a translucent tint still lets the background through.
TEST_F(OffscreenRender, OpaqueSpritesSkipBlendingButTransparencyStillShows) {
    engine::Sprite hole;
    hole.name = "test.hole";
    hole.image = Image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) hole.image.Set(x, y, x < 8 && y < 8 ? Pixel{255, 255, 255, 0} : kWhite);
    library.Add(hole);

    DrawList list;
    list.Add(Rectangle({0, 0, 720, 1280}, Color::Red()));
    list.Add(SpriteAt("test.hole", {0, 0, 160, 160}));
    DrawSprite faded = SpriteAt("test.quadrants", {200, 0, 160, 160});
    faded.color = Color(1.f, 1.f, 1.f, 0.5f);
    list.Add(faded);
    // 161 pixels is no whole multiple of 16, so this copy tests uneven scaling, while the one at
    // 160 is enlarged exactly ten times.
    DrawSprite scaled = SpriteAt("test.hole", {400, 0, 161, 161});
    scaled.color = Color(1.f, 1.f, 1.f, 1.f);
    list.Add(scaled);

    desktop::OffscreenRenderer direct(720, 1280, desktop::FontService::Instance(), library);
    // Both ways of drawing must pass the same checks, so one renderer stays unbaked for the loop
    // below.
    direct.rasterizer().SetBaking(false);
    direct.Render(list);
    for (int frame = 0; frame < 3; ++frame) Draw(list);  // baked from the second frame on
    ASSERT_GE(offscreen.rasterizer().bakedCount(), 2u);

    for (desktop::OffscreenRenderer* r : {&direct, &offscreen}) {
        const std::string how = r == &direct ? "drawn directly" : "baked";
        // Fully clear and fully opaque texels must come out exact, hence the tolerance of 0; the
        // half-alpha points are allowed 3 for rounding.
        ExpectNear(r->PixelAt(40, 40), kRed, 0, "through the transparent corner, " + how);
        ExpectNear(r->PixelAt(440, 40), kRed, 0, "through the transparent corner, scaled, " + how);
        ExpectNear(r->PixelAt(120, 120), kWhite, 0, "the opaque part, " + how);
        ExpectNear(r->PixelAt(240, 40), Pixel{255, 0, 0, 255}, 3, "red over red at half alpha, " + how);
        ExpectNear(r->PixelAt(320, 40), Pixel{128, 128, 0, 255}, 3, "green over red at half alpha, " + how);
    }
}

// The battle's backdrop as the render hub lists it: the map, and a copy upside down above and
// below it (a half turn and a mirror) that overlap it. Opaque and baked, every pixel of the
// screen must show the map: no gap to the background, no seam of undrawn texels at the edges,
// at the logical size as in a smaller window (where the sizes fall on half pixels).
TEST_F(OffscreenRender, AnOpaqueBackdropCoversTheScreenWithoutSeams) {
    engine::Sprite map;
    map.name = "test.map";
    map.image = Image(36, 42);
    // Two shades a unit apart: an image, not a plain colour (which is filled, not baked).
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 36; ++x) map.image.Set(x, y, {static_cast<uint8_t>(40 + (x + y) % 2), 120, 40, 255});
    library.Add(map);
    DrawList list;
    for (const Rect r : {Rect{-7.f, -618.f, 734.f, 840.f}, Rect{-7.f, 1058.f, 734.f, 840.f}}) {
        DrawSprite copy = SpriteAt("test.map", r);
        copy.rotation = 180.f;
        copy.flipX = true;
        list.Add(copy);
    }
    list.Add(SpriteAt("test.map", {0, 220, 720, 840}));

    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{800, 600}, std::pair{541, 963}}) {
        desktop::OffscreenRenderer r(w, h, desktop::FontService::Instance(), library);
        for (int frame = 0; frame < 3; ++frame) r.Render(list, Color::Magenta());
        // The copies are mostly off the screen: each keeps the part that shows, at its place.
        EXPECT_EQ(r.rasterizer().bakedCount(), 3u) << "the map, and a bake of each copy's part on the screen";
        const desktop::ViewTransform view = desktop::ViewTransform::Letterbox(w, h);
        const size_t whole = static_cast<size_t>(734 * view.scale) * static_cast<size_t>(840 * view.scale) * 4;
        EXPECT_LT(r.rasterizer().bakedBytes(), 2 * whole) << "less than the map and one whole copy";
        const int x0 = static_cast<int>(std::ceil(view.offsetX)), x1 = static_cast<int>(view.offsetX + 720 * view.scale);
        int wrong = 0;
        std::string first;
        const int y0 = static_cast<int>(std::ceil(view.offsetY)), y1 = static_cast<int>(view.offsetY + 1280 * view.scale);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = r.PixelAt(x, y);
                if (std::abs(p.r - 40) > 2 || std::abs(p.g - 120) > 2 || std::abs(p.b - 40) > 2) {
                    if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        EXPECT_EQ(wrong, 0) << "pixels not of the map at " << w << " x " << h << ", the first at " << first;
    }
}

}  // namespace
