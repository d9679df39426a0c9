// Home-loop art: the home screen's backdrop, pedestal, large turret and world ribbon, the
// tutorial's pointing hand, and the illustrations of the rewards (open chest, gem and gold
// piles, trophy, revive heart).
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

constexpr float kPi = Mathf::PI;

void Glow(Canvas& c, Vector2 at, float r, Color colour) {
    // The gradient ends at the circle's own radius in the same colour with alpha 0, so the glow
    // fades out without a visible rim or a change of hue.
    c.Fill(Circle(at, r), Paint::Radial(at, r, colour, colour.WithAlpha(0.f)));
}

// A cut gem: a faceted body with a bright top facet.
void Gem(Canvas& c, Vector2 m, float s) {
    // Canvas y grows downward, so the tip at m.y + s is the lowest point. `s` is half the width: a
    // gem of 18 at (112, 70) spans x 94 to 130 and y 54.7 to 88.
    const Shape body = Polygon({{m.x - s, m.y - s * 0.35f}, {m.x - s * 0.55f, m.y - s * 0.85f},
                                {m.x + s * 0.55f, m.y - s * 0.85f}, {m.x + s, m.y - s * 0.35f}, {m.x, m.y + s}});
    c.Shadow(body, {0, s * 0.12f}, s * 0.12f, kShadow);
    c.FillOutlined(body, Paint::Vertical(m.y - s, Shade(kGem, -0.35f), m.y + s, kGemDark), s * 0.09f, kInk);
    c.Fill(Polygon({{m.x - s * 0.55f, m.y - s * 0.85f}, {m.x + s * 0.55f, m.y - s * 0.85f}, {m.x + s * 0.3f, m.y - s * 0.35f},
                    {m.x - s * 0.3f, m.y - s * 0.35f}}),
           Color(1, 1, 1, 0.45f));
    // The facet starts on the lower edge of the bright one, with the same width of 0.6 s, and ends
    // 0.1 s above the body's tip.
    c.Fill(Polygon({{m.x - s * 0.3f, m.y - s * 0.35f}, {m.x + s * 0.3f, m.y - s * 0.35f}, {m.x, m.y + s * 0.9f}}),
           Color(1, 1, 1, 0.18f));
}

// A gold coin seen from the front.
void Coin(Canvas& c, Vector2 m, float r) {
    // Shadow, rim, inner ring and shine are all fractions of r, so a coin keeps its look at
    // whatever radius it is drawn.
    const Shape disc = Circle(m, r);
    c.Shadow(disc, {0, r * 0.12f}, r * 0.15f, kShadow);
    c.FillOutlined(disc, Paint::Vertical(m.y - r, Shade(kGold, -0.35f), m.y + r, kGoldDark), r * 0.12f, kInk);
    c.Stroke(Circle(m, r * 0.7f), r * 0.1f, Color(0.72f, 0.42f, 0.05f, 0.8f));
    c.Fill(Intersect(disc, Ellipse({m.x - r * 0.3f, m.y - r * 0.45f}, r * 0.55f, r * 0.3f)), Color(1, 1, 1, 0.35f));
}

// The sky behind the home screens, stretched over the screen: night blue to violet.
Sprite Sky() {
    // The colour changes only from top to bottom, so 16 pixels of width are enough and stretching
    // it sideways alters nothing.
    Canvas c(16, 512);
    c.Fill(Box({0, 0, 16, 512}), Paint::Vertical(0, Color::FromHexRGB(0x1b2250), 512, Color::FromHexRGB(0x4a2f6e)));
    return MakeSprite("home_sky", c);
}

// Faint stars and sparkles, tiled over the sky.
Sprite Stars() {
    Canvas c(256, 256);
    // Every dot and sparkle keeps clear of the canvas edges, so none is cut in half where two
    // tiles meet.
    const Vector2 dots[] = {{20, 30}, {90, 12}, {160, 60}, {230, 24}, {40, 120}, {120, 150},
                            {200, 130}, {70, 210}, {150, 230}, {240, 200}, {12, 240}, {110, 90}};
    for (std::size_t i = 0; i < std::size(dots); ++i) {
        // Radii cycle through 1.5, 2.5 and 3.5 while the alphas cycle through 0.18, 0.24, 0.30 and
        // 0.36. Cycles of 3 and 4 meet again only after 12 steps, so each of the 12 dots has its
        // own pairing of size and brightness.
        const float r = 1.5f + static_cast<float>(i % 3);
        c.Fill(Circle(dots[i], r), Color(1, 1, 1, 0.18f + 0.06f * static_cast<float>(i % 4)));
    }
    c.Fill(Star({180, 180}, 4, 7, 1.6f), Color(1, 1, 1, 0.35f));
    c.Fill(Star({60, 70}, 4, 6, 1.4f), Color(1, 1, 1, 0.3f));
    return MakeSprite("home_stars", c);
}

// The round stone platform the turret stands on, with a glow under its rim.
Sprite Pedestal() {
    Canvas c(440, 170);
    Glow(c, {220, 96}, 200, Color(0.45f, 0.75f, 1.f, 0.35f));
    // Both ellipses are 190 wide from the centre, but the side lies 16 pixels lower. The top is
    // painted after it, and what stays uncovered below reads as the platform's thickness.
    const Shape side = Ellipse({220, 100}, 190, 56);
    const Shape top = Ellipse({220, 84}, 190, 52);
    c.Shadow(side, {0, 10}, 12, kShadow);
    c.FillOutlined(side, Paint::Vertical(60, kSteelDark, 156, Shade(kSteelDark, 0.45f)), 4, kInk);
    c.FillOutlined(top, Paint::Vertical(32, Shade(kSteel, -0.25f), 136, kSteel), 4, kInk);
    c.Stroke(Ellipse({220, 84}, 150, 40), 3, Color(1, 1, 1, 0.22f));
    c.Stroke(Ellipse({220, 84}, 110, 28), 2, Color(0, 0, 0, 0.18f));
    return MakeSprite("home_pedestal", c);
}

// The turret at home, large: an armoured octagon, the dome and the barrel raised to the sky.
Sprite BigTurret() {
    Canvas c(320, 320);
    const Vector2 m{160, 196};
    // The plate, bolts, barrel and dome are all placed from m; moving it shifts them together, but
    // the barrel's and muzzle's gradients use fixed canvas heights and would need adjusting.
    const Shape plate = RegularPolygon(m, 8, 112, 22.5f);
    c.Shadow(plate, {0, 10}, 10, kShadow);
    c.FillOutlined(plate, Paint::Vertical(m.y - 112, Shade(kSteel, -0.2f), m.y + 112, kSteelDark), 6, kInk);
    c.Fill(Intersect(plate, Box({0, 0, 320, m.y - 10})), Color(1, 1, 1, 0.12f));
    for (int i = 0; i < 8; ++i) {
        // The angles match the plate's 22.5 degree turn, which puts each bolt 20 pixels inside a
        // corner (92 against 112). The first one lands at about (245, 231).
        const float a = (22.5f + 45.f * static_cast<float>(i)) * kPi / 180.f;
        c.FillOutlined(Circle({m.x + std::cos(a) * 92, m.y + std::sin(a) * 92}, 7), Paint::Solid(kSteel), 3, kInk);
    }
    // Barrel and muzzle are laid out upright on the line through m and then turned by the same 28
    // degrees about m. Give both the same angle and pivot, or the muzzle leaves the barrel's axis.
    const Shape barrel = Rotate(RoundRect({m.x - 20, m.y - 170, 40, 150}, 10), m, 28.f);
    const Shape muzzle = Rotate(RoundRect({m.x - 28, m.y - 182, 56, 34}, 9), m, 28.f);
    c.Shadow(barrel, {0, 6}, 6, kShadow);
    c.FillOutlined(barrel, Paint::Vertical(20, Shade(kSteel, -0.3f), 200, kSteelDark), 5, kInk);
    c.FillOutlined(muzzle, Paint::Vertical(10, kSteel, 60, kSteelDark), 5, kInk);
    // Painted after the barrel to hide its lower end, which stops 20 pixels short of m and so
    // falls well within the radius of 62.
    const Shape dome = Circle(m, 62);
    c.FillOutlined(dome, Paint::Radial({m.x - 20, m.y - 22}, 84, Shade(kBlue, -0.45f), kBlueDark), 6, kInk);
    c.Fill(Circle(m, 22), Paint::Radial(m, 22, Color::FromHexRGB(0xbff3ff), kGem));
    Glow(c, m, 44, Color(0.6f, 0.95f, 1.f, 0.35f));
    c.Fill(Ellipse({m.x - 22, m.y - 28}, 20, 11), Color(1, 1, 1, 0.4f));
    return MakeSprite("home_turret", c);
}

// A ribbon banner with swallow-tailed ends folded behind it; its middle stretches.
Sprite Ribbon() {
    Canvas c(320, 112);
    const Color red = Shade(kRed, -0.1f);
    for (float side : {-1.f, 1.f}) {
        // The right tail mirrors the left about x 160: each pair of values adds up to 320, the
        // canvas width. `notch` is where the swallow tail cuts in between its two points.
        const float outer = side < 0 ? 2.f : 318.f;
        const float inner = side < 0 ? 64.f : 256.f;
        const float notch = side < 0 ? 26.f : 294.f;
        const Shape tail = Polygon({{inner, 38}, {outer, 38}, {notch, 70}, {outer, 102}, {inner, 102}});
        c.Shadow(tail, {0, 4}, 4, kShadow);
        c.FillOutlined(tail, Paint::Vertical(38, Shade(kRedDark, 0.1f), 102, Shade(kRedDark, 0.4f)), 4, kInk);
    }
    // Covers the tails' inner 24 pixels (x 40 to 64 on the left). They reach down to y 102 and the
    // band only to 88, which makes them look folded behind it.
    const Shape band = RoundRect({40, 12, 240, 76}, 12);
    c.Shadow(band, {0, 5}, 5, kShadow);
    c.FillOutlined(band, Paint::Vertical(12, Shade(red, -0.25f), 88, kRedDark), 4, kInk);
    c.Fill(RoundRect({52, 20, 216, 16}, 8), Color(1, 1, 1, 0.25f));
    c.Stroke(RoundRect({50, 22, 220, 56}, 8), 2, Color(1.f, 0.85f, 0.5f, 0.55f));
    // The side borders of 100 take in the tails, which end at x 64, and the band's rounded
    // corners, leaving the plain 120 pixels between them to stretch.
    return MakeSprite("ui_ribbon", c, 100, {0.5f, 0.5f}, {100, 40, 100, 40});
}

// A cartoon hand pointing up with its index finger; the fingertip is at the top centre.
Sprite Hand() {
    Canvas c(120, 140);
    const Color skin = Color::FromHexRGB(0xffd9b0), skinDark = Color::FromHexRGB(0xe5a56f);
    const Shape finger = RoundRect({42, 6, 30, 72}, 15);
    const Shape palm = RoundRect({24, 58, 78, 70}, 24);
    const Shape thumb = Rotate(RoundRect({8, 66, 30, 52}, 15), {30, 92}, -28.f);
    // Joined into one shape first, so that the outline runs round the whole hand and not across it
    // where finger, thumb and palm overlap.
    const Shape hand = Union(Union(finger, palm), thumb);
    c.Shadow(hand, {3, 5}, 5, kShadow);
    c.FillOutlined(hand, Paint::Vertical(6, skin, 128, skinDark), 4, kInk);
    for (float x : {58.f, 76.f, 92.f}) c.Stroke(Capsule({x, 70}, {x, 84}, 0.5f), 2.5f, Color(0.55f, 0.3f, 0.15f, 0.5f));
    c.Fill(RoundRect({48, 12, 14, 20}, 7), Color(1, 1, 1, 0.45f));
    // The cuff comes last and covers the palm's lower edge: it starts at y 118, the palm ends at
    // 128.
    c.FillOutlined(RoundRect({26, 118, 74, 18}, 6), Paint::Solid(kBlue), 3, kInk);
    // The pivot lies on the middle of an edge instead of MakeSprite's default centre; changing it
    // shifts the hand wherever it is placed by its pivot.
    return MakeSprite("tut_hand", c, 100, {0.5f, 0.f});
}

// An open chest brimming with gold and gems.
Sprite OpenChest() {
    Canvas c(256, 224);
    Glow(c, {128, 92}, 110, Color(1.f, 0.85f, 0.35f, 0.55f));
    const Color wood = Color::FromHexRGB(0xb86b35), woodDark = Color::FromHexRGB(0x7c3f1d);
    // The chest is painted from back to front: lid, loot, then box. The loot also fills the gap
    // between the lid's lower edge at y 82 and the box's top at 96.
    const Shape lid = Polygon({{40, 82}, {60, 22}, {196, 22}, {216, 82}});
    c.FillOutlined(lid, Paint::Vertical(22, woodDark, 82, Shade(woodDark, 0.3f)), 5, kInk);
    c.Fill(Box({60, 30, 136, 8}), Color(1.f, 0.79f, 0.24f, 0.8f));
    // Three coins sit at y 88 and reach down to 108, so the box painted later hides their lowest
    // 12 pixels and they seem to lie inside. The coins at x 98 and 138 are raised to y 74 and
    // overlap the others.
    for (float x : {78.f, 118.f, 158.f, 98.f, 138.f}) Coin(c, {x, x == 98.f || x == 138.f ? 74.f : 88.f}, 20);
    Gem(c, {112, 70}, 18);
    Gem(c, {150, 76}, 15);
    const Shape box = RoundRect({36, 96, 184, 112}, 12);
    c.Shadow(box, {0, 8}, 8, kShadow);
    c.FillOutlined(box, Paint::Vertical(96, wood, 208, woodDark), 5, kInk);
    c.Fill(Box({36, 96, 184, 14}), Shade(kGold, 0.1f));
    for (float x : {58.f, 186.f}) c.Fill(Box({x, 96, 12, 112}), Color(1.f, 0.79f, 0.24f, 0.9f));
    c.FillOutlined(RoundRect({110, 120, 36, 40}, 8), Paint::Solid(kGold), 4, kInk);
    c.Fill(Circle({128, 136}, 6), kInk);
    return MakeSprite("chest_open", c);
}

// A heap of gems, the free gems' picture.
Sprite GemPile() {
    Canvas c(200, 160);
    Glow(c, {100, 84}, 90, Color(0.5f, 0.9f, 1.f, 0.45f));
    // Listed from the bottom row up, because later gems are painted over earlier ones and the top
    // gem has to lie in front.
    const Vector2 gems[] = {{56, 104}, {144, 104}, {100, 112}, {78, 72}, {122, 72}, {100, 44}};
    // Matched to `gems` by index. The loop counts `gems` alone, so a gem added there needs a size
    // here, or the read runs past the end.
    const float sizes[] = {28, 28, 32, 26, 26, 24};
    for (std::size_t i = 0; i < std::size(gems); ++i) Gem(c, gems[i], sizes[i]);
    c.Fill(Star({160, 40}, 4, 12, 3), Color(1, 1, 1, 0.8f));
    return MakeSprite("gem_pile", c);
}

// A heap of gold coins, the idle reward's picture.
Sprite GoldPile() {
    Canvas c(168, 128);
    // Bottom row first, as with the gems. Neighbours in a row are 44 apart and 48 wide, so they
    // overlap by 4 pixels and leave no gaps in the heap.
    const Vector2 coins[] = {{40, 96}, {84, 100}, {128, 96}, {62, 70}, {106, 70}, {84, 42}};
    for (Vector2 p : coins) Coin(c, p, 24);
    c.Fill(Star({140, 34}, 4, 10, 2.5f), Color(1, 1, 1, 0.8f));
    return MakeSprite("gold_pile", c);
}

// A golden cup with a star, the result's picture.
Sprite Trophy() {
    Canvas c(176, 176);
    Glow(c, {88, 76}, 80, Color(1.f, 0.85f, 0.35f, 0.4f));
    // The rings are centred close to the cup's slanting sides, which stand at about x 47 and 129
    // at that height. The cup painted over them hides their inner halves and leaves two handles.
    const Shape handles = Union(Ring({44, 62}, 22, 9), Ring({132, 62}, 22, 9));
    c.FillOutlined(handles, Paint::Solid(kGoldDark), 4, kInk);
    const Shape cup = Polygon({{40, 24}, {136, 24}, {124, 92}, {100, 112}, {76, 112}, {52, 92}});
    c.Shadow(cup, {0, 6}, 6, kShadow);
    c.FillOutlined(cup, Paint::Vertical(24, Shade(kGold, -0.35f), 112, kGoldDark), 5, kInk);
    c.Fill(Polygon({{52, 30}, {70, 30}, {72, 96}, {62, 88}}), Color(1, 1, 1, 0.35f));
    // The stem runs from y 110 to 132, overlapping the cup's bottom at 112 and the foot's top at
    // 130 by 2 pixels each, so no gap shows.
    c.FillOutlined(Box({78, 110, 20, 22}), Paint::Solid(kGoldDark), 4, kInk);
    c.FillOutlined(RoundRect({54, 130, 68, 26}, 6), Paint::Vertical(130, kSteel, 156, kSteelDark), 4, kInk);
    c.Fill(Star({88, 64}, 5, 22, 9), kWhite);
    return MakeSprite("trophy", c);
}

// A shield split in two, the picture of a battle lost.
Sprite DefeatShield() {
    Canvas c(176, 176);
    Glow(c, {88, 90}, 78, Color(0.55f, 0.6f, 0.78f, 0.3f));
    // The crack runs from the top edge down to the point; each half is pushed away from it.
    const auto half = [](std::vector<Vector2> points, Vector2 shift) {
        // `points` is taken by value, so the shift changes this call's own copy, which is then
        // moved into the polygon.
        for (Vector2& p : points) p = {p.x + shift.x, p.y + shift.y};
        return Polygon(std::move(points));
    };
    // Both halves list the same five crack points, the left one downward and the right one upward,
    // so a change to the crack belongs in both. The shifts part them by 14 pixels across and 6
    // down: (86, 30) becomes (79, 34) on the left and (93, 28) on the right.
    const Shape left = half({{30, 30}, {86, 30}, {78, 60}, {96, 84}, {82, 110}, {88, 152}, {30, 88}}, {-7, 4});
    const Shape right = half({{86, 30}, {146, 30}, {146, 88}, {88, 152}, {82, 110}, {96, 84}, {78, 60}}, {7, -2});
    for (const Shape& piece : {left, right}) {
        c.Shadow(piece, {0, 6}, 6, kShadow);
        c.FillOutlined(piece, Paint::Vertical(30, kSteel, 152, kSteelDark), 5, kInk);
    }
    // Uses the left half's shift so that the shine stays in place on that piece.
    c.Fill(half({{40, 40}, {70, 40}, {66, 56}, {40, 82}}, {-7, 4}), Color(1, 1, 1, 0.25f));
    // Chips of the shield on the ground.
    for (const Vector2 chip : {Vector2{56, 160}, Vector2{124, 158}, Vector2{100, 166}})
        c.FillOutlined(Polygon({{chip.x - 6, chip.y}, {chip.x, chip.y - 7}, {chip.x + 7, chip.y + 1}, {chip.x, chip.y + 5}}),
                       Paint::Solid(kSteelDark), 2, kInk);
    return MakeSprite("result_defeat", c);
}

// A heart with a plus, the revive offer's picture.
Sprite ReviveHeart() {
    Canvas c(192, 192);
    Glow(c, {96, 96}, 92, Color(1.f, 0.45f, 0.5f, 0.4f));
    const Vector2 m{96, 90};
    const float s = 46;
    // Two circles make the lobes and a triangle the point. At height m.y a lobe reaches about 48.0
    // pixels from the middle and the triangle's corner 48.8, so the sides join almost flush.
    // Changing one of the factors 0.5, 0.2, 0.58 or 1.06 alone leaves a step there.
    const Shape heart = Union(Union(Circle({m.x - s * 0.5f, m.y - s * 0.2f}, s * 0.58f),
                                    Circle({m.x + s * 0.5f, m.y - s * 0.2f}, s * 0.58f)),
                              Polygon({{m.x - s * 1.06f, m.y}, {m.x + s * 1.06f, m.y}, {m.x, m.y + s * 1.1f}}));
    c.Shadow(heart, {0, 6}, 6, kShadow);
    c.FillOutlined(heart, Paint::Vertical(m.y - s, Shade(kRed, -0.25f), m.y + s, kRedDark), 5, kInk);
    c.Fill(Intersect(heart, Ellipse({m.x - s * 0.55f, m.y - s * 0.45f}, s * 0.35f, s * 0.2f)), Color(1, 1, 1, 0.45f));
    // Both bars are centred on (96, 88), and the union gives the plus a single outline without
    // lines through its middle.
    const Shape plus = Union(RoundRect({m.x - 9, m.y - 30, 18, 56}, 5), RoundRect({m.x - 28, m.y - 11, 56, 18}, 5));
    c.FillOutlined(plus, Paint::Solid(kWhite), 3, kInk);
    return MakeSprite("revive_heart", c);
}

}  // namespace

// Hands over the painter functions themselves, not finished sprites. Each key repeats the name its
// painter passes to MakeSprite, so rename both together. The painters are local to this source
// file, which makes this function their only way out.
void RegisterHomeArt(SpriteLibrary& lib) {
    lib.Register("home_sky", Sky);
    lib.Register("home_stars", Stars);
    lib.Register("home_pedestal", Pedestal);
    lib.Register("home_turret", BigTurret);
    lib.Register("ui_ribbon", Ribbon);
    lib.Register("tut_hand", Hand);
    lib.Register("chest_open", OpenChest);
    lib.Register("gem_pile", GemPile);
    lib.Register("gold_pile", GoldPile);
    lib.Register("trophy", Trophy);
    lib.Register("result_defeat", DefeatShield);
    lib.Register("revive_heart", ReviveHeart);
}

}  // namespace game::art
