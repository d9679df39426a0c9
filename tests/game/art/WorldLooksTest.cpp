// Every world is drawn in a look of its own, and the looks differ to the eye.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/art/GameArt.h"
#include "game/core/GameFixture.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

using engine::Image;
using engine::Sprite;

// The share of a picture's pixels in each of 8 x 8 x 8 boxes of colour.
using Histogram = std::array<double, 512>;
Histogram ColoursOf(const Image& image) {
    Histogram h{};
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        h[static_cast<std::size_t>((p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5))] += 1.0 / static_cast<double>(pixels);
    }
    return h;
}

// How much of one picture's colour would have to move to give the other's: 0 for the same
// colours, 1 for pictures without a colour in common.
double ColourDistance(const Histogram& a, const Histogram& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
    return d / 2.0;
}

// A prop's kind: its name without the prop_ in front and the look's name after it.
std::string KindOf(const std::string& prop) {
    return prop.substr(5, prop.rfind('_') - 5);
}

struct GameLibrary : engine::SpriteLibrary {
    GameLibrary() { art::RegisterGameArt(*this); }
};

TEST(WorldLooks, EachLookHasItsOwnColoursAndAnOpaqueBackdrop) {
    GameLibrary lib;
    const int looks = art::WorldLookCount();
    ASSERT_GE(looks, 30);
    std::vector<Histogram> colours;
    for (int look = 0; look < looks; ++look) {
        const art::WorldLook l = art::WorldLookOf(look);
        SCOPED_TRACE(l.backdrop);
        for (const std::string& prop : l.props) EXPECT_TRUE(lib.Has(prop)) << prop;
        const Sprite& map = lib.Get(l.backdrop);
        ASSERT_FALSE(map.placeholder);
        // Opaque edge to edge: the battle draws nothing under it.
        for (const auto& [x, y] : {std::pair{0, 0}, {map.image.width - 1, 0}, {0, map.image.height - 1},
                                   {map.image.width - 1, map.image.height - 1}, {map.image.width / 2, map.image.height / 2}})
            EXPECT_EQ(map.image.At(x, y).a, 255) << x << "," << y;
        colours.push_back(ColoursOf(map.image));
    }
    // Any two looks, of one theme or of two, differ in a good part of their colours.
    for (int a = 0; a < looks; ++a)
        for (int b = a + 1; b < looks; ++b)
            EXPECT_GT(ColourDistance(colours[a], colours[b]), 0.35)
                << art::WorldLookOf(a).backdrop << " and " << art::WorldLookOf(b).backdrop << " look alike";
}

TEST(WorldLooks, NeighboursNeverShareATheme) {
    const int looks = art::WorldLookCount();
    std::set<std::string> themes;
    for (int world = 0; world < 2 * looks; ++world) {
        const art::WorldLook here = art::WorldLookOf(world);
        const art::WorldLook next = art::WorldLookOf(world + 1);
        themes.insert(KindOf(here.props[0]));
        EXPECT_NE(KindOf(here.props[0]), KindOf(next.props[0])) << "worlds " << world + 1 << " and " << world + 2;
        EXPECT_NE(here.backdrop, next.backdrop);
    }
    EXPECT_GE(themes.size(), 8u);
    // Past the painted looks the worlds take them again from the first.
    EXPECT_EQ(art::WorldLookOf(looks).backdrop, art::WorldLookOf(0).backdrop);
    EXPECT_EQ(art::WorldLookOf(looks + 7).props, art::WorldLookOf(7).props);
}

class WorldMapsTest : public testing::GameFixture {};

// The battle scene builds one map per world of the level data, each on its own backdrop with its
// own props, and shows the one of the world being played.
TEST_F(WorldMapsTest, EveryWorldOfTheLevelDataHasAMapOfItsOwn) {
    Launch();
    const int worlds = static_cast<int>(gm->enemyGenerator->levelData.size());
    ASSERT_GE(worlds, 30);
    ASSERT_EQ(gm->mapList.size(), static_cast<std::size_t>(worlds));
    std::set<std::string> backdrops;
    for (int world = 0; world < worlds; ++world) {
        SCOPED_TRACE("world " + std::to_string(world + 1));
        engine::GameObject* map = gm->mapList[static_cast<std::size_t>(world)].get();
        ASSERT_NE(map, nullptr);
        const art::WorldLook look = art::WorldLookOf(world);
        std::set<std::string> sprites;
        std::vector<engine::SpriteRenderer*> renderers;
        map->GetComponentsInChildren(renderers, true);
        for (const engine::SpriteRenderer* renderer : renderers) {
            sprites.insert(renderer->sprite);
            EXPECT_TRUE(engine::SpriteLibrary::Shared().Has(renderer->sprite)) << renderer->sprite;
        }
        EXPECT_EQ(sprites, (std::set<std::string>{look.backdrop, look.props[0], look.props[1]}));
        backdrops.insert(look.backdrop);
    }
    EXPECT_EQ(backdrops.size(), static_cast<std::size_t>(worlds)) << "two worlds share a backdrop";

    gm->currentWorld = worlds - 1;
    gm->InitGame();
    for (int world = 0; world < worlds; ++world)
        EXPECT_EQ(gm->mapList[static_cast<std::size_t>(world)]->activeSelf(), world == worlds - 1) << world;
}

}  // namespace
}  // namespace game
