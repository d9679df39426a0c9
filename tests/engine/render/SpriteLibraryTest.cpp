#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/render/DefaultSprites.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"

using namespace engine;

namespace {

Image::Pixel PixelAt(const Sprite& s, float u, float v) {
    // u, v normalised from the top-left.
    return s.image.At(static_cast<int>(u * (s.image.width - 1)), static_cast<int>(v * (s.image.height - 1)));
}

}  // namespace

TEST(SpriteLibrary, UnknownNameWarnsOnceAndGivesTheMagentaPlaceholder) {
    SpriteLibrary lib;
    LogCapture log;
    const Sprite& a = lib.Get("turret_bsae");
    const Sprite& b = lib.Get("turret_bsae");
    lib.Get("another_typo");
    EXPECT_TRUE(a.placeholder);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.name, SpriteLibrary::kPlaceholderName);
    EXPECT_EQ(PixelAt(a, 0.9f, 0.1f), (Image::Pixel{255, 0, 255, 255}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"turret_bsae\""));
    EXPECT_EQ(lib.Find("turret_bsae"), nullptr);  // asking without drawing stays quiet
    // The draw list names the placeholder itself; a backend looking that up is not warned.
    EXPECT_EQ(&lib.Get(SpriteLibrary::kPlaceholderName), &a);
    EXPECT_EQ(log.Count(), 2u);
}

TEST(SpriteLibrary, StartsEmptyAndMakesASpriteOnFirstUse) {
    SpriteLibrary lib;
    EXPECT_EQ(lib.Names(), std::vector<std::string>{kDefaultParticleSprite});
    int generated = 0;
    lib.Register("icon_star", [&generated] {
        ++generated;
        Sprite s;
        s.image = Image(4, 4);
        return s;
    });
    EXPECT_EQ(lib.builtCount(), 0u);
    const uint64_t v0 = lib.version();
    lib.Get("icon_star");
    lib.Get("icon_star");
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(lib.builtCount(), 1u);
    EXPECT_GT(lib.version(), v0);
    EXPECT_EQ(lib.Get("icon_star").name, "icon_star");  // named by its registration

    Sprite custom;
    custom.name = "icon_star";
    custom.image = Image(2, 2);
    lib.Add(custom);
    EXPECT_EQ(lib.Get("icon_star").image.width, 2);
}

TEST(Painter, EdgesAreAntiAliasedAndOutlinesSitOutsideTheShape) {
    art::Canvas c(40, 20);
    // A disc of radius 7.5 at (10, 10), and one of radius 8 with a 3 pixel outline at (30, 10).
    c.Fill(art::Circle({10, 10}, 7.5f), Color::White());
    c.FillOutlined(art::Circle({30, 10}, 8), art::Paint::Solid(Color::White()), 3, Color::Black());
    const Image img = c.ToImage();
    EXPECT_EQ(img.At(10, 10).a, 255);
    EXPECT_EQ(img.At(10, 0).a, 0);
    // The centre of pixel (17, 10), at (17.5, 10.5), lies on the rim: about half covered.
    const uint8_t edge = img.At(17, 10).a;
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    EXPECT_EQ(img.At(30, 10), (Image::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(img.At(39, 10), (Image::Pixel{0, 0, 0, 255}));  // 9.5 from the centre: in the outline
}

TEST(Painter, GradientsRunBetweenTheirEnds) {
    art::Canvas c(101, 1);
    c.Fill(art::Box({0, 0, 101, 1}), art::Paint::Linear({0.5f, 0}, Color::Black(), {100.5f, 0}, Color::White()));
    const Image img = c.ToImage();
    EXPECT_EQ(img.At(0, 0).r, 0);
    EXPECT_NEAR(img.At(50, 0).r, 128, 1);
    EXPECT_EQ(img.At(100, 0).r, 255);

    art::Canvas r(21, 21);
    r.Fill(art::Box({0, 0, 21, 21}), art::Paint::Radial({10.5f, 10.5f}, 10, Color::Red(), Color::Blue()));
    const Image rimg = r.ToImage();
    EXPECT_EQ(rimg.At(10, 10), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rimg.At(0, 10), (Image::Pixel{0, 0, 255, 255}));
}
