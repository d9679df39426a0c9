/*
 * Checks the game's sprites as data, with no window or scene: each test registers the art in a
 * library of its own and reads names, borders, sizes and pixels back from it. One test builds
 * everything twice and compares the results, one looks up the names the game needs, and one
 * samples single pixels of chosen shapes. The libraries are locals of each test, so no test
 * depends on what another has built.
 */
#include "game/art/GameArt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteLibrary.h"

namespace game {
namespace {

using engine::Image;
using engine::Sprite;
using engine::SpriteLibrary;

// Scaling by size minus one keeps 1.0 on the last pixel instead of one past it, and the cast
// rounds down: in a 128 px wide image u = 0.02 gives 2.54, so column 2. Values outside 0..1 are
// not clamped.
Image::Pixel PixelAt(const Sprite& s, float u, float v) {
    // u, v normalised from the top-left.
    return s.image.At(static_cast<int>(u * (s.image.width - 1)), static_cast<int>(v * (s.image.height - 1)));
}

// A library holding the game's art, nothing drawn yet.
struct GameLibrary : SpriteLibrary {
    GameLibrary() { art::RegisterGameArt(*this); }
};

TEST(GameArt, EverySpriteIsTheSameOnEveryBuild) {
    GameLibrary first, second;
    first.BuildAll();
    second.BuildAll();
    // Fatal, because the loop walks the first library's names and looks each one up in both.
    ASSERT_EQ(first.Names(), second.Names());
    for (const std::string& name : first.Names()) {
        const Sprite* a = first.Find(name);
        const Sprite* b = second.Find(name);
        // Both pointers are dereferenced below, so a missing sprite has to end the test here.
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->name, name);
        EXPECT_FALSE(a->image.empty()) << name;
        // Four bytes a pixel with no row padding: a 10 x 5 image holds 200.
        EXPECT_EQ(a->image.pixels.size(), static_cast<size_t>(a->image.width * a->image.height * 4)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the name and not two whole pixel
        // buffers.
        EXPECT_TRUE(a->image.pixels == b->image.pixels) << name << " differs between two builds";
        EXPECT_EQ(a->border, b->border) << name;
        // A 9-slice border must leave the middle to stretch.
        EXPECT_LT(a->border.left + a->border.right, a->image.width) << name;
        // Strictly less: borders of 8 and 8 fail on a 16 px side, since no row would be left
        // between them.
        EXPECT_LT(a->border.top + a->border.bottom, a->image.height) << name;
    }
}

TEST(GameArt, TheSetTheGameDrawsWithIsThere) {
    GameLibrary lib;
    const char* required[] = {
        "ui_panel", "ui_button_green", "ui_button_blue", "ui_button_orange", "ui_button_red", "ui_bar_bg",
        "ui_bar_fill", "ui_tab_on", "ui_tab_off", "icon_gold", "icon_gem", "icon_crystal", "icon_heart",
        "icon_shield", "icon_sword", "icon_lightning", "icon_clock", "icon_gear", "icon_lock", "icon_chest",
        "icon_speed", "icon_close", "icon_home", "icon_factory", "icon_store", "icon_check", "icon_star",
        "turret_base", "turret_barrel", "range_circle", "bullet", "enemy_shot", "ally_orb", "coin", "gift_coin",
        "gift_gold", "hit_spark", "death_puff_0", "particle_dot", "enemy_boss_body", "enemy_boss_arm",
    };
    for (const char* name : required) EXPECT_TRUE(lib.Has(name)) << name;
    // Names are put together from the kind, such as enemy_walker_walk_3; only this one frame of
    // each animation is looked up.
    for (const char* kind : {"walker", "runner", "shooter"}) {
        EXPECT_TRUE(lib.Has(std::string("enemy_") + kind + "_walk_3")) << kind;
        EXPECT_TRUE(lib.Has(std::string("enemy_") + kind + "_attack_1")) << kind;
    }
    for (int w = 0; w < art::WorldLookCount(); ++w) EXPECT_TRUE(lib.Has(art::WorldLookOf(w).backdrop)) << w;

    // Panels and buttons stretch by their borders; the range circle is 5.4 world units across.
    EXPECT_TRUE(lib.Get("ui_panel").border.any());
    EXPECT_TRUE(lib.Get("ui_button_green").border.any());
    EXPECT_FALSE(lib.Get("icon_gold").border.any());
    EXPECT_NEAR(lib.Get("range_circle").worldSize().x, 5.4f, 1e-4f);
}

TEST(GameArt, ShapesAreFilledInsideAndTransparentOutside) {
    GameLibrary lib;
    struct Case {
        const char* sprite;
        float u, v;
        bool opaque;
    };
    const Case cases[] = {
        {"ui_circle", 0.5f, 0.5f, true},    // centre of the disc
        {"ui_circle", 0.f, 0.f, false},     // corner outside it
        {"ui_white", 0.f, 0.f, true},
        {"icon_gold", 0.5f, 0.5f, true},
        {"icon_gold", 0.02f, 0.02f, false},
        {"ui_panel", 0.5f, 0.5f, true},
        {"ui_panel", 0.f, 0.f, false},      // the rounded corner
        {"map_world_3", 0.f, 0.f, true},    // backdrops are opaque edge to edge
        {"map_world_3", 1.f, 1.f, true},
    };
    for (const Case& c : cases) {
        const Image::Pixel p = PixelAt(lib.Get(c.sprite), c.u, c.v);
        if (c.opaque)
            EXPECT_EQ(p.a, 255) << c.sprite << " at " << c.u << "," << c.v;
        else
            EXPECT_EQ(p, (Image::Pixel{0, 0, 0, 0})) << c.sprite << " at " << c.u << "," << c.v;
    }
    // The table checks only alpha for opaque points, so the disc's colour is checked here.
    const Image::Pixel white = PixelAt(lib.Get("ui_circle"), 0.5f, 0.5f);
    EXPECT_EQ(white, (Image::Pixel{255, 255, 255, 255}));
}

}  // namespace
}  // namespace game
