// Icons, 64 x 64: currencies, stats, controls and tab symbols. Flat shapes with a gradient,
// an ink outline, a highlight and a soft shadow, so they read on light and dark panels alike.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

// Holds the icons as a table of names and drawing functions, and registers for each a function
// that makes a blank square canvas, lets the entry paint it and returns the sprite. Most entries
// build their shapes from points and pass them to Body, which gives the common shadow, gradient
// and outline; details are then filled on top, so the order of calls matters. The size constant
// sets the canvas and the coin, while the other icons use fixed coordinates for 64 pixels and
// would not grow with it. The two flags are drawn apart from the table, and the last functions
// open some helpers to other files.
constexpr float kS = 64.f;
constexpr float kOutline = 3.f;
const Vector2 kShadowOffset{0.f, 2.5f};

// Shadow, outlined gradient body, and a highlight clipped to the body.
void Body(Canvas& c, const Shape& s, Color light, Color dark) {
    c.Shadow(s, kShadowOffset, 3.f, kShadow);
    c.FillOutlined(s, Paint::Vertical(s.bounds.YMin(), light, s.bounds.YMax(), dark), kOutline, kInk);
}
// The shine may be larger than the body, since only the part they share is painted. It is taken by
// value so that a temporary shape can be moved on.
void Highlight(Canvas& c, const Shape& body, Shape shine, float alpha = 0.35f) {
    c.Fill(Intersect(body, std::move(shine)), Color(1, 1, 1, alpha));
}

Canvas Coin(float size) {
    // A coin of 64 has its centre at 32 and a radius of 26.24, which leaves nearly 6 pixels on
    // each side for the outline and shadow. The rim and star scale with the size, but the outline
    // from Body stays 3 pixels, so small coins look bolder.
    const float h = size / 2.f, r = size * 0.41f;
    // The cast drops any fraction, while the centre and radius keep it, so whole sizes are the
    // ones that stay exactly centred.
    Canvas c(static_cast<int>(size), static_cast<int>(size));
    const Shape disc = Circle({h, h}, r);
    Body(c, disc, Shade(kGold, -0.35f), kGoldDark);
    c.Stroke(Circle({h, h}, r * 0.72f), size * 0.05f, Color(0.72f, 0.42f, 0.05f, 0.8f));
    c.Fill(Star({h, h}, 4, r * 0.42f, r * 0.16f, -90.f), Shade(kGold, -0.55f));
    Highlight(c, disc, Ellipse({h - r * 0.3f, h - r * 0.45f}, r * 0.55f, r * 0.32f));
    return c;
}

// Two lobes and a triangle make the heart. The lobes overlap to just below the triangle's top
// edge, so the middle is closed. With centre {32, 29} and size 20 the lobes have radius 11 and the
// point is at y 50.
Shape HeartShape(Vector2 c, float s) {
    return Union(Union(Circle({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f), Circle({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f)),
                 Polygon({{c.x - s * 1.02f, c.y - s * 0.02f}, {c.x + s * 1.02f, c.y - s * 0.02f}, {c.x, c.y + s * 1.05f}}));
}

Shape ShieldShape(Vector2 c, float s) {
    // The points go round the edge in order: top left, the raised middle, top right, then the
    // lower edge from right to left. The polygon closes from the last point up to the first.
    std::vector<Vector2> v{{c.x - s, c.y - s * 0.8f}, {c.x, c.y - s * 1.05f}, {c.x + s, c.y - s * 0.8f}};
    // The lower edge curves to a point.
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.f;
        const float x = c.x + s * (1.f - 2.f * t);
        // k rises from 0 at the sides to 1 in the middle and is never negative, so the fractional
        // power below is always defined.
        const float k = 1.f - std::fabs(1.f - 2.f * t);
        // The power below 1 makes the edge drop steeply at the sides and still arrive at the
        // middle with a slope, which forms the point. For size 23 at {32, 30} the sides end at y
        // 33.45 and the point at 55.3.
        v.push_back({x, c.y + s * (0.15f + 0.95f * std::pow(k, 0.6f))});
    }
    return Polygon(std::move(v));
}

Shape GearShape(Vector2 c, float r, int teeth) {
    Shape g = Circle(c, r * 0.78f);
    // Each tooth is a bar at the top, turned about the centre by an equal share of the circle, 45
    // degrees for eight teeth. It reaches inwards to 0.5 r, well inside the disc of 0.78 r, so no
    // gap opens at its root. With no teeth the loop is skipped and a plain ring remains.
    for (int i = 0; i < teeth; ++i)
        g = Union(std::move(g), Rotate(RoundRect({c.x - r * 0.17f, c.y - r, r * 0.34f, r * 0.5f}, 2.f), c,
                                       360.f * static_cast<float>(i) / static_cast<float>(teeth)));
    return Subtract(std::move(g), Circle(c, r * 0.32f));
}

// Takes the top left corner and the size. For 8, 14, 26, 36 the tip is at {34, 32} and the notch
// behind it at about {22, 32}.
Shape Chevron(float x, float y, float w, float h) {
    return Polygon({{x, y}, {x + w * 0.45f, y}, {x + w, y + h / 2}, {x + w * 0.45f, y + h}, {x, y + h}, {x + w * 0.55f, y + h / 2}});
}

using Draw = void (*)(Canvas&);

// Two pointers, cheap to copy. The names are string literals and so outlive anything that holds on
// to them.
struct IconDef {
    const char* name;
    Draw draw;
};

// A new icon needs only an entry here, with a name of its own. Its function gets a blank canvas;
// the gold icon replaces that whole canvas with the coin's, which has the same size.
const IconDef kIcons[] = {
    {"icon_gold", [](Canvas& c) { c = Coin(kS); }},
    {"icon_gem",
     [](Canvas& c) {
         const Shape gem = Polygon({{16, 14}, {48, 14}, {58, 26}, {32, 56}, {6, 26}});
         Body(c, gem, Shade(kGem, -0.4f), kGemDark);
         // The facets are built on the gem's own corners and the line at y 26, so they need no
         // clipping but must be moved along with the outline.
         c.Fill(Polygon({{16, 14}, {24, 26}, {6, 26}}), Color(1, 1, 1, 0.35f));
         c.Fill(Polygon({{24, 26}, {40, 26}, {32, 56}}), Color(1, 1, 1, 0.18f));
         c.Fill(Capsule({8, 26}, {56, 26}, 0.8f), Color(1, 1, 1, 0.5f));
         c.Fill(Polygon({{40, 26}, {48, 14}, {58, 26}}), Color(0, 0, 0, 0.15f));
     }},
    {"icon_crystal",
     [](Canvas& c) {
         const Shape big = Polygon({{32, 4}, {42, 16}, {40, 54}, {24, 54}, {22, 16}});
         const Shape left = Polygon({{14, 22}, {22, 30}, {22, 56}, {10, 56}, {8, 30}});
         const Shape right = Polygon({{50, 24}, {56, 32}, {54, 56}, {42, 56}, {44, 32}});
         Body(c, left, Shade(kCrystal, -0.2f), kCrystalDark);
         Body(c, right, Shade(kCrystal, -0.2f), kCrystalDark);
         // The tall crystal comes last so that it stands in front of the two small ones.
         Body(c, big, Shade(kCrystal, -0.45f), kCrystal);
         c.Fill(Polygon({{32, 4}, {32, 54}, {24, 54}, {22, 16}}), Color(1, 1, 1, 0.25f));
     }},
    {"icon_heart",
     [](Canvas& c) {
         const Shape heart = HeartShape({32, 29}, 20);
         Body(c, heart, Shade(kRed, -0.3f), kRedDark);
         c.Fill(Ellipse({20, 20}, 7, 4.5f), Color(1, 1, 1, 0.55f));
     }},
    {"icon_shield",
     [](Canvas& c) {
         const Shape shield = ShieldShape({32, 30}, 23);
         Body(c, shield, kSteel, kSteelDark);
         const Shape inner = ShieldShape({32, 31}, 16);
         c.Fill(inner, Paint::Vertical(14, Shade(kBlue, -0.3f), 50, kBlueDark));
         // The box covers the left half of the canvas, so this lightens one half of the inner
         // shield and suggests a ridge down the middle.
         Highlight(c, inner, Box({0, 0, 32, 64}), 0.2f);
     }},
    {"icon_sword",
     [](Canvas& c) {
         const Vector2 pivot{32, 32};
         // The sword's parts are laid out upright on the line x 32 and turned by the same angle
         // about the same pivot, which keeps them aligned. A new part needs the same turn.
         const Shape blade = Rotate(Polygon({{29, 4}, {35, 4}, {36, 40}, {32, 46}, {28, 40}}), pivot, 45.f);
         const Shape guard = Rotate(RoundRect({18, 42, 28, 6}, 3), pivot, 45.f);
         const Shape grip = Rotate(RoundRect({29, 46, 6, 10}, 2), pivot, 45.f);
         const Shape pommel = Rotate(Circle({32, 58}, 4), pivot, 45.f);
         Body(c, blade, kWhite, kSteel);
         c.Fill(Rotate(Box({32, 6, 3, 36}), pivot, 45.f), Color(1, 1, 1, 0.5f));
         Body(c, grip, Color::FromHexRGB(0x9a5b34), Color::FromHexRGB(0x5e3420));
         // The guard is painted after blade and grip because it covers the place where they meet.
         Body(c, guard, Shade(kGold, -0.2f), kGoldDark);
         Body(c, pommel, Shade(kGold, -0.2f), kGoldDark);
     }},
    {"icon_lightning",
     [](Canvas& c) {
         const Shape bolt = Polygon({{38, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 26}, {34, 26}, {42, 4}});
         Body(c, bolt, Shade(kGold, -0.5f), kOrange);
     }},
    {"icon_clock",
     [](Canvas& c) {
         const Shape face = Circle({32, 33}, 24);
         Body(c, face, kWhite, kCreamDark);
         c.Stroke(Circle({32, 33}, 19), 2.f, Color(0, 0, 0, 0.12f));
         // Steps of three hours give marks at 0, 90, 180 and 270 degrees, all turned from the one
         // at twelve.
         for (int i = 0; i < 12; i += 3)
             c.Fill(Rotate(Box({31, 13, 2, 5}), {32, 33}, 30.f * i), kInk);
         c.Fill(Capsule({32, 33}, {32, 18}, 2.2f), kInk);
         c.Fill(Capsule({32, 33}, {42, 37}, 2.2f), kRed);
         c.Fill(Circle({32, 33}, 3.2f), kInk);
     }},
    {"icon_gear",
     [](Canvas& c) {
         const Shape gear = GearShape({32, 32}, 26, 8);
         Body(c, gear, kSteel, kSteelDark);
         c.Stroke(Circle({32, 32}, 13), 2.f, Color(1, 1, 1, 0.3f));
     }},
    {"icon_lock",
     [](Canvas& c) {
         // The box cuts away the ring's lower half, leaving an arch. The legs are as wide as the
         // ring's band, x 17 to 23 and 41 to 47, and start one pixel higher than the cut so that
         // no seam shows. The lock's body then hides their lower ends.
         const Shape shackle = Subtract(Ring({32, 26}, 12, 6), Box({0, 26, 64, 40}));
         const Shape legs = Union(Box({17, 25, 6, 8}), Box({41, 25, 6, 8}));
         c.FillOutlined(Union(shackle, legs), Paint::Vertical(10, kSteel, 34, kSteelDark), kOutline, kInk);
         const Shape body = RoundRect({12, 30, 40, 28}, 6);
         Body(c, body, Shade(kGold, -0.25f), kGoldDark);
         c.Fill(Union(Circle({32, 41}, 4.5f), Polygon({{29, 42}, {35, 42}, {36, 51}, {28, 51}})), kInk);
     }},
    {"icon_chest",
     [](Canvas& c) {
         const Color wood = Color::FromHexRGB(0xb86b35), woodDark = Color::FromHexRGB(0x7c3f1d);
         const Shape lid = RoundRect({8, 12, 48, 20}, 9);
         const Shape box = RoundRect({8, 28, 48, 28}, 4);
         Body(c, box, wood, woodDark);
         Body(c, lid, Shade(wood, -0.15f), wood);
         // The gold strip covers the lower edge of the lid, which overlaps the box from y 28 to
         // 32.
         c.Fill(Box({8, 29, 48, 4}), Shade(kGold, 0.1f));
         c.Fill(Box({14, 12, 5, 44}), Color(1.f, 0.79f, 0.24f, 0.9f));
         c.Fill(Box({45, 12, 5, 44}), Color(1.f, 0.79f, 0.24f, 0.9f));
         c.FillOutlined(RoundRect({27, 27, 10, 12}, 3), Paint::Solid(kGold), 2, kInk);
     }},
    {"icon_speed",
     [](Canvas& c) {
         const Shape a = Chevron(8, 14, 26, 36), b = Chevron(30, 14, 26, 36);
         Body(c, a, Shade(kGreen, -0.35f), kGreenDark);
         Body(c, b, Shade(kGreen, -0.35f), kGreenDark);
     }},
    {"icon_close",
     [](Canvas& c) {
         const Shape disc = Circle({32, 32}, 25);
         Body(c, disc, Shade(kRed, -0.2f), kRedDark);
         const Shape x = Union(Capsule({22, 22}, {42, 42}, 4.5f), Capsule({42, 22}, {22, 42}, 4.5f));
         // The same cross, widened by 1.5 and half transparent, goes under the white one as a dark
         // edge.
         c.Fill(Grow(x, 1.5f), Color(0, 0, 0, 0.25f));
         c.Fill(x, kWhite);
     }},
    {"icon_home",
     [](Canvas& c) {
         const Shape roof = Polygon({{32, 6}, {60, 30}, {4, 30}});
         const Shape house = RoundRect({12, 26, 40, 32}, 3);
         Body(c, house, kCream, kCreamDark);
         // The roof follows the house to cover its top edge, from y 26 to 30.
         Body(c, roof, Shade(kRed, -0.2f), kRedDark);
         c.FillOutlined(RoundRect({26, 38, 12, 20}, 3), Paint::Solid(Color::FromHexRGB(0x8a4f2a)), 2, kInk);
     }},
    {"icon_factory",
     [](Canvas& c) {
         const Shape stack = Box({42, 8, 9, 26});
         const Shape hall = Polygon({{6, 58}, {6, 30}, {20, 20}, {20, 30}, {34, 20}, {34, 30}, {48, 20}, {58, 24}, {58, 58}});
         // The chimney comes first, and the hall hides its foot.
         Body(c, stack, kSteel, kSteelDark);
         Body(c, hall, Shade(kOrange, -0.15f), kOrangeDark);
         for (float x : {12.f, 26.f, 40.f}) c.Fill(RoundRect({x, 40, 9, 9}, 2), Color::FromHexRGB(0xffe7a3));
         c.Fill(Circle({50, 6}, 4), Color(1, 1, 1, 0.7f));
     }},
    {"icon_store",
     [](Canvas& c) {
         const Shape bag = RoundRect({10, 22, 44, 36}, 8);
         // As with the lock, half a ring is cut off to leave an arch; the bag starts at the height
         // of the cut.
         const Shape handle = Subtract(Ring({32, 22}, 10, 5), Box({0, 22, 64, 42}));
         c.FillOutlined(handle, Paint::Solid(kPurpleDark), kOutline, kInk);
         Body(c, bag, Shade(kPurple, -0.2f), kPurpleDark);
         c.Fill(Star({32, 40}, 5, 10, 4.5f), kGold);
     }},
    {"icon_check",
     [](Canvas& c) {
         // Both strokes share the point {26, 48} and the same radius, which gives a round elbow
         // and a single outline.
         const Shape check = Union(Capsule({12, 34}, {26, 48}, 6), Capsule({26, 48}, {52, 16}, 6));
         Body(c, check, Shade(kGreen, -0.3f), kGreenDark);
     }},
    {"icon_star",
     [](Canvas& c) {
         const Shape star = Star({32, 34}, 5, 27, 12);
         Body(c, star, Shade(kGold, -0.45f), kGoldDark);
         c.Fill(Star({28, 30}, 5, 8, 3.5f), Color(1, 1, 1, 0.45f));
     }},
    {"icon_plus",
     [](Canvas& c) {
         const Shape plus = Union(RoundRect({26, 8, 12, 48}, 5), RoundRect({8, 26, 48, 12}, 5));
         Body(c, plus, Shade(kGreen, -0.3f), kGreenDark);
     }},
    {"icon_arrow_up",
     [](Canvas& c) {
         const Shape arrow = Polygon({{32, 4}, {58, 32}, {42, 32}, {42, 58}, {22, 58}, {22, 32}, {6, 32}});
         Body(c, arrow, Shade(kGreen, -0.35f), kGreenDark);
     }},
    {"icon_sound",
     [](Canvas& c) {
         const Shape speaker = Polygon({{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}});
         Body(c, speaker, kWhite, kCreamDark);
         for (float r : {14.f, 24.f}) {
             // The box removes everything left of x 36, so each ring leaves an arc beside the
             // speaker. The larger one reaches x 54.5.
             const Shape arc = Subtract(Ring({28, 32}, r, 5), Box({0, 0, 36, 64}));
             c.FillOutlined(arc, Paint::Solid(kWhite), 2.f, kInk);
         }
     }},
    {"icon_music",
     [](Canvas& c) {
         // Heads, stems and beam are joined into one shape so that the outline goes round the
         // whole note. The slanted beam also covers the tops of both stems.
         const Shape note = Union(Union(Ellipse({20, 48}, 9, 7), Ellipse({46, 42}, 9, 7)),
                                  Union(Box({26, 12, 5, 36}), Union(Box({52, 8, 5, 34}), Polygon({{26, 12}, {57, 6}, {57, 16}, {26, 22}}))));
         Body(c, note, kWhite, kCreamDark);
     }},
    {"icon_vibration",
     [](Canvas& c) {
         const Shape phone = RoundRect({20, 8, 24, 48}, 5);
         Body(c, phone, kSteel, kSteelDark);
         c.Fill(RoundRect({24, 14, 16, 32}, 2), Color::FromHexRGB(0x9fd8ff));
         // The left zigzag spans x 10 to 14 and the right one 50 to 54, each 6 pixels from the
         // phone.
         for (float x : {10.f, 50.f}) {
             c.Fill(Capsule({x, 20}, {x + 4, 28}, 2), kInk);
             c.Fill(Capsule({x + 4, 28}, {x, 36}, 2), kInk);
             c.Fill(Capsule({x, 36}, {x + 4, 44}, 2), kInk);
         }
     }},
    {"icon_video",
     [](Canvas& c) {
         const Shape screen = RoundRect({6, 12, 52, 40}, 9);
         Body(c, screen, Shade(kPurple, -0.2f), kPurpleDark);
         c.Fill(Polygon({{26, 22}, {42, 32}, {26, 42}}), kWhite);
     }},
    {"icon_gold_bar",
     [](Canvas& c) {
         const Shape bar = Polygon({{16, 20}, {48, 20}, {58, 46}, {6, 46}});
         Body(c, bar, Shade(kGold, -0.35f), kGoldDark);
         c.Fill(Polygon({{18, 24}, {46, 24}, {48, 28}, {16, 28}}), Color(1, 1, 1, 0.45f));
     }},
    {"icon_skull",
     [](Canvas& c) {
         const Shape skull = Union(Circle({32, 28}, 20), RoundRect({20, 36, 24, 18}, 5));
         Body(c, skull, kWhite, kCreamDark);
         c.Fill(Circle({24, 30}, 6), kInk);
         c.Fill(Circle({40, 30}, 6), kInk);
         c.Fill(Polygon({{32, 36}, {35, 42}, {29, 42}}), kInk);
         for (float x : {26.f, 32.f, 38.f}) c.Fill(Box({x - 1, 46, 2, 8}), kInk);
     }},
    {"icon_wave",
     [](Canvas& c) {
         c.FillOutlined(RoundRect({12, 6, 6, 54}, 3), Paint::Solid(kSteelDark), 2.5f, kInk);
         const Shape flag = Polygon({{18, 8}, {54, 14}, {44, 24}, {54, 34}, {18, 34}});
         Body(c, flag, Shade(kRed, -0.2f), kRedDark);
     }},
};

// Flags for the language label: a red field with golden stars, and a blue one with a cross.
Sprite Flag(bool chinese) {
    Canvas c(64, 44);
    const Shape field = RoundRect({3, 3, 58, 38}, 6);
    c.Shadow(field, {0, 2}, 2, kShadow);
    if (chinese) {
        c.FillOutlined(field, Paint::Solid(Color::FromHexRGB(0xde2910)), 2.5f, kInk);
        c.Fill(Star({16, 15}, 5, 7, 2.8f), Color::FromHexRGB(0xffde00));
        // The element type is spelled out because the loop cannot deduce one from bare braces.
        for (Vector2 p : {Vector2{27, 8}, Vector2{31, 13}, Vector2{31, 19}, Vector2{27, 24}})
            c.Fill(Star(p, 5, 2.4f, 1.f), Color::FromHexRGB(0xffde00));
    } else {
        c.FillOutlined(field, Paint::Solid(Color::FromHexRGB(0x1f3f8f)), 2.5f, kInk);
        // The bars run the full canvas and are clipped to the rounded field. The white ones are 12
        // wide and the red ones 6 on the same centre lines, which leaves 3 pixels of white on each
        // side.
        const Shape cross = Intersect(field, Union(Box({26, 0, 12, 44}), Box({0, 16, 64, 12})));
        c.Fill(cross, kWhite);
        c.Fill(Intersect(field, Union(Box({29, 0, 6, 44}), Box({0, 19, 64, 6}))), Color::FromHexRGB(0xcf142b));
    }
    return MakeSprite(chinese ? "flag_cn" : "flag_en", c);
}

}  // namespace

void RegisterIconArt(SpriteLibrary& lib) {
    for (const IconDef& icon : kIcons) {
        // The function below keeps its own copy of the entry, so it doesn't depend on the loop
        // variable.
        const IconDef def = icon;
        lib.Register(def.name, [def] {
            // A new canvas for each call means that nothing painted earlier can show through.
            Canvas c(static_cast<int>(kS), static_cast<int>(kS));
            def.draw(c);
            return MakeSprite(def.name, c);
        });
    }
    lib.Register("flag_cn", [] { return Flag(true); });
    lib.Register("flag_en", [] { return Flag(false); });
}

// Gives code outside this file the icons' look. The outline and shadow keep their fixed pixel
// sizes, whatever the size of the shape.
void IconBody(Canvas& c, const Shape& s, Color light, Color dark) { Body(c, s, light, dark); }

Shape Heart(Vector2 centre, float size) { return HeartShape(centre, size); }

// Shared with the world art: the coin dropped by enemies is the icon's coin at a smaller size.
Canvas CoinCanvas(float size) { return Coin(size); }

}  // namespace game::art
