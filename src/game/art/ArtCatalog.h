#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"

// Internal to the game's art module: the generator sets and the shared palette. The art is drawn
// with the engine's painter toolkit and registered in the engine's sprite library by name.
namespace game::art {

using namespace engine::art;  // the painter toolkit: shapes, paints, canvases
using engine::Color;
namespace Mathf = engine::Mathf;
using engine::Rect;
using engine::Sprite;
using engine::SpriteBorder;
using engine::SpriteLibrary;
using engine::Vector2;

void RegisterUiArt(SpriteLibrary& lib);
void RegisterIconArt(SpriteLibrary& lib);
void RegisterWorldArt(SpriteLibrary& lib);
void RegisterEnemyArt(SpriteLibrary& lib);
void RegisterMapArt(SpriteLibrary& lib);
void RegisterPropArt(SpriteLibrary& lib);
void RegisterHomeArt(SpriteLibrary& lib);
void RegisterStartArt(SpriteLibrary& lib);
void RegisterViewArt(SpriteLibrary& lib);

// A gold coin `size` pixels square (the coin icon and the dropped coin share it).
Canvas CoinCanvas(float size);

// The icons' look, for icons drawn elsewhere: a soft shadow under a body with a vertical
// gradient and an ink outline; and the heart of the hit-point icon.
void IconBody(Canvas& c, const Shape& s, Color light, Color dark);
Shape Heart(Vector2 centre, float size);

Sprite MakeSprite(std::string name, const Canvas& canvas, float pixelsPerUnit = 100.f,
                  Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

// The look shared by every sprite: dark ink outlines, warm highlights, soft shadows.
namespace palette {
inline constexpr Color kInk = Color::FromHexRGB(0x1d1a2b);           // outlines
inline constexpr Color kShadow = Color(0.05f, 0.04f, 0.1f, 0.35f);
inline constexpr Color kHighlight = Color(1.f, 1.f, 1.f, 0.35f);
inline constexpr Color kWhite = Color::FromHexRGB(0xfdf8ef);
inline constexpr Color kGold = Color::FromHexRGB(0xffc93c);
inline constexpr Color kGoldDark = Color::FromHexRGB(0xd98a1c);
inline constexpr Color kGem = Color::FromHexRGB(0x46d3ff);
inline constexpr Color kGemDark = Color::FromHexRGB(0x1f7fd1);
inline constexpr Color kCrystal = Color::FromHexRGB(0xc77dff);
inline constexpr Color kCrystalDark = Color::FromHexRGB(0x7b3fc4);
inline constexpr Color kRed = Color::FromHexRGB(0xff5a5f);
inline constexpr Color kRedDark = Color::FromHexRGB(0xc2303f);
inline constexpr Color kGreen = Color::FromHexRGB(0x6ad35a);
inline constexpr Color kGreenDark = Color::FromHexRGB(0x2f9443);
inline constexpr Color kBlue = Color::FromHexRGB(0x4aa3ff);
inline constexpr Color kBlueDark = Color::FromHexRGB(0x2860c8);
inline constexpr Color kOrange = Color::FromHexRGB(0xffa13d);
inline constexpr Color kOrangeDark = Color::FromHexRGB(0xd8621f);
inline constexpr Color kPurple = Color::FromHexRGB(0xa77bff);
inline constexpr Color kPurpleDark = Color::FromHexRGB(0x6a45c9);
inline constexpr Color kGray = Color::FromHexRGB(0x9aa3b5);
inline constexpr Color kGrayDark = Color::FromHexRGB(0x5d6577);
inline constexpr Color kSteel = Color::FromHexRGB(0x8d9bb0);
inline constexpr Color kSteelDark = Color::FromHexRGB(0x4b566b);
inline constexpr Color kPanel = Color::FromHexRGB(0x2b2f4a);
inline constexpr Color kPanelLight = Color::FromHexRGB(0x3b4166);
inline constexpr Color kCream = Color::FromHexRGB(0xf6ead2);
inline constexpr Color kCreamDark = Color::FromHexRGB(0xd9c3a0);
}  // namespace palette

// The kinds of ground a world's map is painted as; each theme has two props of its own.
enum class Theme { Meadow, Desert, Tundra, Volcano, Void, Swamp, Coast, Ruins, Caverns, Foundry };
inline constexpr int kThemeCount = 10;

// One look of a world: the theme it is painted as and its palette (ground, its pattern colour, a
// path, accents, and prop colours). `variant` picks the theme's details: 0 its first look, 1 another
// season or stone, 2 a night or storm.
struct WorldPalette {
    const char* name;
    Theme theme;
    int variant;
    Color ground;
    Color groundAlt;
    Color path;
    Color accent;
    Color dark;
    Color prop;
    Color propDark;
};
// The painted looks, in the order the worlds take them; an index past them goes round again.
int LookCount();
const WorldPalette& Look(int index);

// The names of a look's sprites: its map backdrop, its two props, its ground tile.
std::string BackdropName(int look);
std::string PropName(int look, int which);
std::string TileName(int look);

// The painters of a look's sprites (ArtMaps.cpp, ArtProps.cpp), for the registrations.
Sprite Backdrop(int look);
Sprite Prop(int look, int which);
Sprite GroundTile(int look);

}  // namespace game::art
