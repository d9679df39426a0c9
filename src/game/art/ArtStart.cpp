// Start screen art: the consent tick box, the sidebar icon, the loading bar's fill and the
// vignette that darkens the map's edges.
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

Sprite CheckBox() {
    Canvas c(56, 56);
    const Shape box = RoundRect({5, 4, 46, 46}, 11);
    c.Shadow(box, {0, 2}, 2, kShadow);
    c.FillOutlined(box, Paint::Vertical(4, kWhite, 50, kCreamDark), 3, kInk);
    c.Stroke(RoundRect({10, 9, 36, 36}, 7), 1.5f, Color(0, 0, 0, 0.12f));
    return MakeSprite("start_checkbox", c);
}

Sprite CheckMark() {
    Canvas c(56, 56);
    const Shape tick = Union(Capsule({14, 29}, {24, 39}, 5.5f), Capsule({24, 39}, {43, 15}, 5.5f));
    c.FillOutlined(tick, Paint::Vertical(12, Shade(kGreen, -0.2f), 44, kGreenDark), 2, kInk);
    return MakeSprite("start_checkmark", c);
}

// A phone with a side bar and a star on it: "keep the game in the sidebar".
Sprite SidebarIcon() {
    Canvas c(64, 64);
    const Shape phone = RoundRect({14, 6, 36, 52}, 8);
    c.Shadow(phone, {0, 2.5f}, 3, kShadow);
    c.FillOutlined(phone, Paint::Vertical(6, kPanelLight, 58, kPanel), 3, kInk);
    c.Fill(RoundRect({19, 12, 26, 38}, 4), Paint::Vertical(12, Shade(kBlue, -0.3f), 50, kBlueDark));
    c.Fill(RoundRect({19, 12, 9, 38}, 3), Color(1, 1, 1, 0.35f));
    c.FillOutlined(Star({36, 31}, 5, 8.5f, 3.8f), Paint::Vertical(22, Shade(kGold, -0.3f), 40, kGoldDark), 1.5f, kInk);
    c.Fill(RoundRect({27, 51, 10, 3}, 1.5f), Color(1, 1, 1, 0.6f));
    return MakeSprite("start_sidebar", c);
}

// The loading bar's fill, drawn at the size it is shown (a filled image is not sliced): gold with
// a highlight along the top and a darker edge below.
Sprite LoadingFill() {
    Canvas c(544, 30);
    const Shape bar = RoundRect({0, 0, 544, 30}, 15);
    c.Fill(bar, Paint::Vertical(0, Shade(kGold, -0.35f), 30, kGoldDark));
    c.Fill(RoundRect({10, 4, 524, 8}, 4), Color(1, 1, 1, 0.45f));
    c.Stroke(bar, 2, Color(0.55f, 0.3f, 0.05f, 0.6f));
    return MakeSprite("start_loading_fill", c);
}

Sprite Vignette() {
    constexpr int kW = 90, kH = 160;
    Canvas c(kW, kH);
    const Vector2 centre{kW / 2.f, kH * 0.45f};
    c.Fill(Box({0, 0, kW, kH}), Paint::Radial(centre, kH * 0.62f, Color(0.03f, 0.03f, 0.08f, 0.f),
                                             Color(0.03f, 0.03f, 0.08f, 0.85f)));
    return MakeSprite("start_vignette", c);
}

}  // namespace

void RegisterStartArt(SpriteLibrary& lib) {
    lib.Register("start_checkbox", CheckBox);
    lib.Register("start_checkmark", CheckMark);
    lib.Register("start_sidebar", SidebarIcon);
    lib.Register("start_vignette", Vignette);
    lib.Register("start_loading_fill", LoadingFill);
}

}  // namespace game::art
