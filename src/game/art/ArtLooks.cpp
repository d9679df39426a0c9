// The looks of the worlds: ten themes, each in three palettes, taken by the worlds in order (the
// ten themes one after the other, then each again in its second palette, then in its third), so
// that worlds 1 to 30 each have their own and neighbouring worlds never share a theme.
#include <array>
#include <string>

#include "game/art/ArtCatalog.h"
#include "game/art/GameArt.h"

namespace game::art {

namespace {

// The table below is a constexpr array, so this wrapper has to stay constexpr too. It takes 24
// bits as 0xRRGGBB and exists to keep the rows short.
constexpr Color Hex(std::uint32_t rgb) { return Color::FromHexRGB(rgb); }

// name, theme, variant, ground, groundAlt, path, accent, dark, prop, propDark
constexpr std::array<WorldPalette, 30> kLooks{{
    {"meadow", Theme::Meadow, 0, Hex(0x6fb35a), Hex(0x5c9e4b), Hex(0xd8c08a), Hex(0xf7d95c), Hex(0x3a6b33),
     Hex(0x3f8a3a), Hex(0x7a5434)},
    {"desert", Theme::Desert, 0, Hex(0xe8c27e), Hex(0xd9ad66), Hex(0xf3dcaa), Hex(0xd06a3c), Hex(0x9a6636),
     Hex(0x58a35a), Hex(0xa8754a)},
    {"tundra", Theme::Tundra, 0, Hex(0xe4eef6), Hex(0xcddfec), Hex(0xb6d4ea), Hex(0x72b8ea), Hex(0x6683a3),
     Hex(0x3f7563), Hex(0x8fd0f2)},
    {"volcano", Theme::Volcano, 0, Hex(0x4e3431), Hex(0x3f2927), Hex(0x6b4a44), Hex(0xff8a2e), Hex(0x211615),
     Hex(0x6e4b46), Hex(0xffc04a)},
    {"void", Theme::Void, 0, Hex(0x2f2858), Hex(0x262049), Hex(0x3d3470), Hex(0x5ee6ff), Hex(0x15102e),
     Hex(0x9a84ff), Hex(0xd86bff)},
    {"swamp", Theme::Swamp, 0, Hex(0x5f7a3e), Hex(0x4e6733), Hex(0x8a7a52), Hex(0xf28cb1), Hex(0x23392f),
     Hex(0x6f9a44), Hex(0x5a4330)},
    {"coast", Theme::Coast, 0, Hex(0xf0d9a0), Hex(0xe2c483), Hex(0xfaecc6), Hex(0x3fc6d8), Hex(0x1f6f9a),
     Hex(0x4fa64a), Hex(0x9a6a3c)},
    {"ruins", Theme::Ruins, 0, Hex(0xb3a78e), Hex(0x9c8f76), Hex(0xcfc3a6), Hex(0xd9a441), Hex(0x4f4636),
     Hex(0xc2b59a), Hex(0x6f9447)},
    {"caverns", Theme::Caverns, 0, Hex(0x3d4a5c), Hex(0x2f3a4a), Hex(0x59677a), Hex(0x5ef0d0), Hex(0x161c26),
     Hex(0x6a7686), Hex(0x3fc9a8)},
    {"foundry", Theme::Foundry, 0, Hex(0x7d8794), Hex(0x6c7683), Hex(0x9aa4b0), Hex(0xf5c02a), Hex(0x2a2f38),
     Hex(0xb07a3c), Hex(0x4f5866)},

    {"autumn", Theme::Meadow, 1, Hex(0xb9893a), Hex(0xa6762f), Hex(0xd9b98a), Hex(0xe8572a), Hex(0x6b4320),
     Hex(0xe0822e), Hex(0x6e4a2e)},
    {"canyon", Theme::Desert, 1, Hex(0xd27a4a), Hex(0xbf6a3d), Hex(0xe8a878), Hex(0xf3d36b), Hex(0x7a3a22),
     Hex(0x6f9a52), Hex(0x8e4a2c)},
    {"glacier", Theme::Tundra, 1, Hex(0x9fd3ea), Hex(0x86c2df), Hex(0xcfeefa), Hex(0x3f9fdc), Hex(0x2f5f88),
     Hex(0x5aa0c8), Hex(0x2f6f8f)},
    {"obsidian", Theme::Volcano, 1, Hex(0x2c2433), Hex(0x221b29), Hex(0x45384f), Hex(0xe04bff), Hex(0x120d17),
     Hex(0x4a3d57), Hex(0xffb0f0)},
    {"nebula", Theme::Void, 1, Hex(0x4a2450), Hex(0x3d1d44), Hex(0x5e3068), Hex(0xff7ad9), Hex(0x170a22),
     Hex(0x7ae0ff), Hex(0x3fa0d8)},
    {"mire", Theme::Swamp, 1, Hex(0x4d5a2a), Hex(0x3f4a22), Hex(0x6e5f3a), Hex(0xb6f03a), Hex(0x2c1f3a),
     Hex(0x7a8a3a), Hex(0x4a3a2a)},
    {"sunset", Theme::Coast, 1, Hex(0xf2b88a), Hex(0xe6a076), Hex(0xf9d3ae), Hex(0xa88ae8), Hex(0x4a3a82),
     Hex(0x3f8a5a), Hex(0x7a4a3a)},
    {"jungle", Theme::Ruins, 1, Hex(0x7f9a6a), Hex(0x6a8457), Hex(0xa3b38a), Hex(0x5fd3a0), Hex(0x2f3f2a),
     Hex(0x8fa07a), Hex(0x4f8a3a)},
    {"amethyst", Theme::Caverns, 1, Hex(0x3e3050), Hex(0x30253f), Hex(0x584a6e), Hex(0xc07bff), Hex(0x1a1226),
     Hex(0x6a5a80), Hex(0xe08aff)},
    {"scrapyard", Theme::Foundry, 1, Hex(0x8a6a52), Hex(0x7a5a44), Hex(0xa88a6a), Hex(0xff8a2e), Hex(0x3a2a22),
     Hex(0x7a8a5a), Hex(0x5a4a40)},

    {"moonlit", Theme::Meadow, 2, Hex(0x2f5a5a), Hex(0x274d4f), Hex(0x6a7a8a), Hex(0xfff3a0), Hex(0x15302f),
     Hex(0x2f6a5a), Hex(0x3a3040)},
    {"nightsand", Theme::Desert, 2, Hex(0x5e4d7e), Hex(0x45375f), Hex(0x7a6a98), Hex(0x9ad0ff), Hex(0x2a2040),
     Hex(0x3f7a6a), Hex(0x4a3d66)},
    {"blizzard", Theme::Tundra, 2, Hex(0xb8c2cc), Hex(0xa6b0bb), Hex(0xd8dee4), Hex(0x7f9fc0), Hex(0x4a5566),
     Hex(0x6a8aa0), Hex(0x3f5a5a)},
    {"inferno", Theme::Volcano, 2, Hex(0x5a1f18), Hex(0x4a1812), Hex(0x7a2f22), Hex(0xff4a1f), Hex(0x1f0806),
     Hex(0x6a2a20), Hex(0xfff06a)},
    {"eclipse", Theme::Void, 2, Hex(0x1c1c22), Hex(0x141418), Hex(0x2a2a32), Hex(0xffc93c), Hex(0x050508),
     Hex(0xffd86a), Hex(0xff9a3c)},
    {"fen", Theme::Swamp, 2, Hex(0x5c5b46), Hex(0x4b4a38), Hex(0x78715c), Hex(0xdfe8d2), Hex(0x1f251c),
     Hex(0x6a7458), Hex(0x423a2e)},
    {"storm", Theme::Coast, 2, Hex(0x9a9080), Hex(0x8a8070), Hex(0xb0a898), Hex(0x5a7f8f), Hex(0x23404f),
     Hex(0x3f6a4a), Hex(0x5a4a3a)},
    {"crypt", Theme::Ruins, 2, Hex(0x4a4f5a), Hex(0x3f4450), Hex(0x5f6470), Hex(0x6ff0e0), Hex(0x1a1d24),
     Hex(0x5a606c), Hex(0x3f6a60)},
    {"emerald", Theme::Caverns, 2, Hex(0x24382f), Hex(0x1c2d26), Hex(0x3a5246), Hex(0x5cff8a), Hex(0x0c1611),
     Hex(0x3f5a4e), Hex(0x9affb0)},
    {"neon", Theme::Foundry, 2, Hex(0x23263a), Hex(0x1c1f30), Hex(0x33375a), Hex(0xff3fd0), Hex(0x0c0d16),
     Hex(0x3f4a7a), Hex(0x3fe8ff)},
}};

// The two props of each theme, by Theme.
constexpr std::array<std::array<const char*, 2>, kThemeCount> kPropKinds{{
    {"tree", "bush"},
    {"cactus", "rock"},
    {"pine", "ice"},
    {"lava_rock", "vent"},
    {"crystal", "obelisk"},
    {"reeds", "stump"},
    {"palm", "shell"},
    {"column", "urn"},
    {"stalagmite", "mushroom"},
    {"crate", "pylon"},
}};

// Brings an index of either sign into 0 to n - 1. C++ remainders keep the sign of the left
// operand, so n is added and a second remainder taken: -1 gives -1, then 29, then 29, while 30
// gives 0, then 30, then 0.
int Wrap(int index) {
    // Held as a signed int on purpose. With the unsigned size of the array, a negative index would
    // be converted to a huge value before the remainder and land on the wrong look.
    const int n = LookCount();
    return (index % n + n) % n;
}

}  // namespace

// The count follows the table, so a row added to kLooks widens the wrap in Look and BackdropName
// by itself.
int LookCount() { return static_cast<int>(kLooks.size()); }

// Accepts whatever int it is given, since Wrap runs before the array is indexed. The reference
// points into the constant table, so it stays valid for the whole run and callers may hold on to
// it.
const WorldPalette& Look(int index) { return kLooks[static_cast<std::size_t>(Wrap(index))]; }

// Wraps before it builds the name, so looks that share a palette share a name as well: 1 and 31
// both give "map_world_1". The map art registers its backdrops through this same function, which
// keeps the two sides in step.
std::string BackdropName(int look) { return "map_world_" + std::to_string(Wrap(look)); }

// Joins the prop kind of the theme with the name of the palette, so the three palettes of a theme
// get separate props. Look 11 is "canyon", a desert, so which = 0 gives "prop_cactus_canyon" and
// which = 1 gives "prop_rock_canyon". A value of which other than 0 counts as 1.
std::string PropName(int look, int which) {
    const WorldPalette& w = Look(look);
    // The theme is used directly as a row number, so the Theme enumerators must keep the order of
    // kPropKinds. The leading std::string makes each + join text, as two char pointers cannot be
    // added.
    return std::string("prop_") + kPropKinds[static_cast<std::size_t>(w.theme)][which == 0 ? 0 : 1] + "_" + w.name;
}

// Built from the palette name and not from the index, so moving a row in kLooks leaves its tile
// name unchanged. Look 22 gives "tile_blizzard".
std::string TileName(int look) { return std::string("tile_") + Look(look).name; }

// There are as many worlds with a look of their own as there are palettes; past that count the
// looks come round again.
int WorldLookCount() { return LookCount(); }

// Gathers the names for one world and draws nothing. The index counts from 0, so 0 is "meadow",
// and 30 comes back to it because the name functions wrap.
WorldLook WorldLookOf(int world) {
    return {BackdropName(world), {PropName(world, 0), PropName(world, 1)}};
}

}  // namespace game::art
