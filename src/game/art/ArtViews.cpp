// Art of the views: counter pills, the tintable button, the top bar's shade, the board and its
// rows, the offer's burst, and the icons the battle screen adds to the set.
#include <cmath>
#include <numbers>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

// A capsule of dark glass behind a counter or a notice: readable over any map.
Sprite Pill() {
    Canvas c(96, 56);
    const Shape body = RoundRect({3, 3, 90, 50}, 25);
    c.Shadow(body, {0, 2}, 3, kShadow);
    c.FillOutlined(body, Paint::Vertical(3, Color(0.16f, 0.17f, 0.29f, 0.9f), 53, Color(0.08f, 0.08f, 0.16f, 0.9f)),
                   2.5f, kInk);
    c.Stroke(RoundRect({7, 6, 82, 22}, 11), 1.5f, Color(1, 1, 1, 0.12f));
    return MakeSprite("ui_pill", c, 100, {0.5f, 0.5f}, {27, 27, 27, 27});
}

// The chunky button in light grey: a button's colour block tints it to its colour, so the
// normal, pressed and disabled states read as different colours of one button.
Sprite PlainButton() {
    Canvas c(96, 80);
    const Shape lip = RoundRect({4, 10, 88, 64}, 18);
    const Shape face = RoundRect({4, 4, 88, 62}, 18);
    c.Shadow(lip, {0, 3}, 3, kShadow);
    c.FillOutlined(lip, Paint::Solid(Color::FromHexRGB(0x9da3ad)), 3, kInk);
    c.Fill(face, Paint::Vertical(4, kWhite, 64, Color::FromHexRGB(0xe3e5ea)));
    c.Fill(RoundRect({12, 9, 72, 20}, 10), Color(1, 1, 1, 0.5f));
    return MakeSprite("ui_button_plain", c, 100, {0.5f, 0.5f}, {28, 30, 28, 26});
}

// A shade from the top edge down to nothing, so the top bar reads over a bright map.
Sprite TopShade() {
    Canvas c(8, 128);
    c.Fill(Box({0, 0, 8, 128}), Paint::Vertical(0, Color(0.04f, 0.03f, 0.1f, 0.72f), 128, Color(0.04f, 0.03f, 0.1f, 0.f)));
    return MakeSprite("ui_top_shade", c);
}

// The board: a deep panel with rounded top corners and a light rim along its top edge.
Sprite Board() {
    Canvas c(96, 96);
    const Shape body = RoundRect({2, 4, 92, 120}, 28);
    c.Shadow(body, {0, -3}, 5, kShadow);
    c.FillOutlined(body, Paint::Vertical(4, kPanelLight, 96, Shade(kPanel, 0.3f)), 3, kInk);
    c.Stroke(RoundRect({8, 10, 80, 110}, 22), 2.f, Color(1, 1, 1, 0.1f));
    return MakeSprite("ui_board", c, 100, {0.5f, 0.5f}, {34, 8, 34, 34});
}

// A card of the board's lists: cream, rounded, on a soft shadow.
Sprite Row() {
    Canvas c(96, 96);
    const Shape body = RoundRect({4, 3, 88, 86}, 20);
    c.Shadow(body, {0, 3}, 3, kShadow);
    c.FillOutlined(body, Paint::Vertical(3, kWhite, 89, kCream), 2.5f, kInk);
    c.Fill(RoundRect({10, 8, 76, 12}, 6), Color(1, 1, 1, 0.6f));
    return MakeSprite("ui_row", c, 100, {0.5f, 0.5f}, {28, 30, 28, 30});
}

// Golden rays behind the four-times offer.
Sprite Burst() {
    Canvas c(160, 160);
    const Vector2 centre{80, 80};
    c.Fill(Circle(centre, 78), Paint::Radial(centre, 78, Color(1.f, 0.86f, 0.35f, 0.85f), Color(1.f, 0.7f, 0.2f, 0.f)));
    Shape rays = Polygon({{80, 80}, {74, 2}, {86, 2}});
    for (int i = 1; i < 12; ++i)
        rays = Union(std::move(rays), Rotate(Polygon({{80, 80}, {74, 2}, {86, 2}}), centre, 30.f * static_cast<float>(i)));
    c.Fill(Intersect(std::move(rays), Circle(centre, 76)), Color(1.f, 0.95f, 0.6f, 0.55f));
    return MakeSprite("ui_burst", c);
}

Sprite Icon(const char* name, void (*draw)(Canvas&)) {
    Canvas c(64, 64);
    draw(c);
    return MakeSprite(name, c);
}

// From the current value to the next one.
void ArrowRight(Canvas& c) {
    const Shape arrow = Polygon({{6, 24}, {34, 24}, {34, 10}, {58, 32}, {34, 54}, {34, 40}, {6, 40}});
    IconBody(c, arrow, Shade(kGreen, -0.35f), kGreenDark);
}

// Two orbs circling a core: the allies tab.
void Allies(Canvas& c) {
    c.Stroke(Ellipse({32, 32}, 26, 14), 3.f, Color(1, 1, 1, 0.55f));
    const Shape core = Circle({32, 32}, 11);
    IconBody(c, core, kSteel, kSteelDark);
    for (const Vector2 p : {Vector2{10, 27}, Vector2{54, 37}}) {
        const Shape orb = Circle(p, 8);
        IconBody(c, orb, Shade(kOrange, -0.4f), kOrangeDark);
    }
}

// A heart with a plus: a revive.
void Revive(Canvas& c) {
    const Shape heart = Heart({30, 30}, 20);
    IconBody(c, heart, Shade(kRed, -0.3f), kRedDark);
    const Shape plus = Union(RoundRect({44, 36, 8, 24}, 3), RoundRect({36, 44, 24, 8}, 3));
    c.FillOutlined(plus, Paint::Solid(kWhite), 2.5f, kInk);
}

}  // namespace

void RegisterViewArt(SpriteLibrary& lib) {
    lib.Register("ui_pill", Pill);
    lib.Register("ui_button_plain", PlainButton);
    lib.Register("ui_top_shade", TopShade);
    lib.Register("ui_board", Board);
    lib.Register("ui_row", Row);
    lib.Register("ui_burst", Burst);
    lib.Register("icon_arrow_right", [] { return Icon("icon_arrow_right", ArrowRight); });
    lib.Register("icon_allies", [] { return Icon("icon_allies", Allies); });
    lib.Register("icon_revive", [] { return Icon("icon_revive", Revive); });
}

}  // namespace game::art
