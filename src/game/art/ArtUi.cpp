// Interface art: panels, buttons, bars, tabs, toggles and plain shapes, most of them 9-sliced.
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

// Packs a finished canvas into a named sprite and registers a generator for each picture of the
// interface. The builders for panels, buttons, bars, tabs and toggles draw one shape in the
// colours they are given and end in MakeSprite, which the other art sources call too.
// RegisterUiArt ties each name to a builder call or to a short drawing of its own. The name is
// written twice, as the key and inside the sprite, and the two must agree. Where a border is
// passed, the rounded corners lie in the fixed outer slices and the middle stretches.
Sprite MakeSprite(std::string name, const Canvas& canvas, float pixelsPerUnit, Vector2 pivot, SpriteBorder border) {
    Sprite s;
    s.name = std::move(name);
    s.image = canvas.ToImage();
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    s.border = border;
    return s;
}

namespace {

// A raised panel: drop shadow, ink rim, vertical gradient, a faint inner line.
Sprite Panel(std::string name, Color top, Color bottom, Color inner) {
    // The body leaves 8 pixels free below and only 4 above, room for the shadow that falls
    // downwards.
    Canvas c(96, 96);
    const Shape body = RoundRect({6, 4, 84, 84}, 20);
    c.Shadow(body, {0, 3}, 4, kShadow);
    c.FillOutlined(body, Paint::Vertical(4, top, 88, bottom), 3, kInk);
    c.Stroke(RoundRect({11, 9, 74, 74}, 15), 1.5f, inner);
    // The corners end at most 28 pixels from the edge (8 free plus a radius of 20 at the bottom),
    // within the 32 pixel border. A larger radius needs a larger border, or the curve would be
    // stretched.
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.5f}, {32, 32, 32, 32});
}

// A chunky button: a darker lip below a glossy face.
Sprite Button(std::string name, Color light, Color base, Color dark) {
    Canvas c(96, 80);
    // The lip reaches down to y = 74 and the face only to 66, so 8 pixels of the dark colour stay
    // visible as the button's thickness.
    const Shape lip = RoundRect({4, 10, 88, 64}, 18);
    const Shape face = RoundRect({4, 4, 88, 62}, 18);
    c.Shadow(lip, {0, 3}, 3, kShadow);
    c.FillOutlined(lip, Paint::Solid(dark), 3, kInk);
    // Painted without an outline of its own; the ink was laid round the lip beneath it.
    c.Fill(face, Paint::Vertical(4, light, 64, base));
    c.Fill(RoundRect({12, 9, 72, 20}, 10), Color(1, 1, 1, 0.28f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.5f}, {28, 30, 28, 26});
}

// The background is darker along its top, which makes it look hollow; the fill has a white gloss
// there instead and no ink, so it sits inside the background.
Sprite Bar(std::string name, Color light, Color dark, bool background) {
    Canvas c(48, 24);
    const Shape body = RoundRect({2, 2, 44, 20}, 10);
    if (background) {
        c.FillOutlined(body, Paint::Vertical(2, Shade(dark, 0.2f), 22, dark), 2, kInk);
        c.Fill(RoundRect({5, 4, 38, 5}, 2.5f), Color(0, 0, 0, 0.25f));
    } else {
        c.Fill(body, Paint::Vertical(2, light, 22, dark));
        c.Fill(RoundRect({6, 4, 36, 6}, 3), Color(1, 1, 1, 0.35f));
    }
    // Borders of 12 and 11 leave a middle 24 pixels wide and 2 high, so the bar can stretch in
    // length while its round ends keep their shape.
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.5f}, {12, 11, 12, 11});
}

Sprite Tab(std::string name, Color top, Color bottom, bool selected) {
    Canvas c(96, 96);
    // Both states end at y = 94, but the selected tab starts at 2 instead of 10, so it stands 8
    // pixels taller on the same base line.
    const Shape body = RoundRect({4, selected ? 2.f : 10.f, 88, selected ? 92.f : 84.f}, 22);
    c.Shadow(body, {0, 2}, 3, kShadow);
    c.FillOutlined(body, Paint::Vertical(4, top, 92, bottom), 3, kInk);
    if (selected) c.Fill(RoundRect({14, 8, 68, 14}, 7), Color(1, 1, 1, 0.25f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.5f}, {30, 30, 30, 30});
}

Sprite Toggle(std::string name, bool on) {
    Canvas c(88, 48);
    const Shape track = RoundRect({4, 6, 80, 36}, 18);
    c.FillOutlined(track, Paint::Vertical(6, on ? kGreen : kGray, 42, on ? kGreenDark : kGrayDark), 3, kInk);
    // The knob sits 18 pixels to either side of the track's centre at x = 44, and at 24 it is
    // level with the track's middle.
    const Vector2 knob{on ? 62.f : 26.f, 24.f};
    c.Shadow(Circle(knob, 17), {0, 2}, 2, kShadow);
    c.FillOutlined(Circle(knob, 16), Paint::Vertical(8, kWhite, 40, kCreamDark), 3, kInk);
    return MakeSprite(std::move(name), c);
}

// Takes the generator by value and moves it on, so its captures aren't copied a second time.
void Register(SpriteLibrary& lib, const std::string& name, SpriteLibrary::Generator g) {
    lib.Register(name, std::move(g));
}

}  // namespace

// Drawing happens inside the generators, so adding a picture here means adding a lambda and not
// drawing it on the spot.
void RegisterUiArt(SpriteLibrary& lib) {
    Register(lib, "ui_panel", [] { return Panel("ui_panel", kPanelLight, kPanel, Color(1, 1, 1, 0.08f)); });
    Register(lib, "ui_panel_light", [] { return Panel("ui_panel_light", kWhite, kCream, Color(1, 1, 1, 0.6f)); });
    Register(lib, "ui_panel_dark", [] {
        return Panel("ui_panel_dark", Shade(kPanel, 0.25f), Shade(kPanel, 0.45f), Color(1, 1, 1, 0.05f));
    });
    Register(lib, "ui_slot", [] {
        // Darker at the top than at the bottom, the reverse of the raised panels, so the slot
        // looks pressed in.
        Canvas c(80, 80);
        const Shape body = RoundRect({4, 4, 72, 72}, 16);
        c.FillOutlined(body, Paint::Vertical(4, Shade(kPanel, 0.35f), 76, Shade(kPanel, 0.15f)), 2, kInk);
        c.Stroke(RoundRect({8, 8, 64, 64}, 12), 1.5f, Color(0, 0, 0, 0.3f));
        return MakeSprite("ui_slot", c, 100, {0.5f, 0.5f}, {24, 24, 24, 24});
    });
    // A dialog's ribbon: orange, and grey for a battle lost.
    const auto header = [](std::string name, Color top, Color bottom) {
        Canvas c(128, 64);
        const Shape ribbon = RoundRect({4, 6, 120, 50}, 14);
        c.Shadow(ribbon, {0, 3}, 3, kShadow);
        c.FillOutlined(ribbon, Paint::Vertical(6, top, 56, bottom), 3, kInk);
        c.Fill(RoundRect({12, 10, 104, 14}, 7), Color(1, 1, 1, 0.3f));
        return MakeSprite(std::move(name), c, 100, {0.5f, 0.5f}, {26, 24, 26, 24});
    };
    // The helper is captured as a copy, so the generator doesn't refer to a local variable of this
    // function.
    Register(lib, "ui_header", [header] { return header("ui_header", kOrange, kOrangeDark); });
    Register(lib, "ui_header_gray", [header] { return header("ui_header_gray", kGray, kGrayDark); });

    struct ButtonColour {
        const char* name;
        Color light, base, dark;
    };
    // The names are string literals, which last as long as the program, so copying the bare
    // pointer along with the colours is enough.
    static const ButtonColour buttons[] = {
        {"ui_button_green", Shade(kGreen, -0.25f), kGreen, kGreenDark},
        {"ui_button_blue", Shade(kBlue, -0.25f), kBlue, kBlueDark},
        {"ui_button_orange", Shade(kOrange, -0.25f), kOrange, kOrangeDark},
        {"ui_button_red", Shade(kRed, -0.2f), kRed, kRedDark},
        {"ui_button_purple", Shade(kPurple, -0.2f), kPurple, kPurpleDark},
        {"ui_button_yellow", Shade(kGold, -0.3f), kGold, kGoldDark},
        {"ui_button_gray", Shade(kGray, -0.2f), kGray, kGrayDark},
    };
    for (const ButtonColour& b : buttons) {
        // Each generator gets its own entry; capturing the loop variable by reference would leave
        // it dangling after the pass.
        const ButtonColour copy = b;
        Register(lib, b.name, [copy] { return Button(copy.name, copy.light, copy.base, copy.dark); });
    }
    // A general name for the same colours as the green button; change both if they are to stay
    // alike.
    Register(lib, "ui_button", [] { return Button("ui_button", Shade(kGreen, -0.25f), kGreen, kGreenDark); });

    Register(lib, "ui_bar_bg", [] { return Bar("ui_bar_bg", kPanel, Shade(kPanel, 0.4f), true); });
    // White to pale grey, so a tint multiplied over it keeps the shading.
    Register(lib, "ui_bar_fill", [] { return Bar("ui_bar_fill", kWhite, Color::FromHexRGB(0xc8cbd6), false); });
    Register(lib, "ui_bar_fill_red", [] { return Bar("ui_bar_fill_red", Shade(kRed, -0.25f), kRedDark, false); });
    Register(lib, "ui_bar_fill_green",
             [] { return Bar("ui_bar_fill_green", Shade(kGreen, -0.25f), kGreenDark, false); });
    Register(lib, "ui_bar_fill_blue", [] { return Bar("ui_bar_fill_blue", Shade(kGem, -0.2f), kGemDark, false); });
    Register(lib, "ui_bar_fill_gold", [] { return Bar("ui_bar_fill_gold", Shade(kGold, -0.3f), kGoldDark, false); });

    Register(lib, "ui_tab_on", [] { return Tab("ui_tab_on", Shade(kOrange, -0.2f), kOrangeDark, true); });
    Register(lib, "ui_tab_off", [] { return Tab("ui_tab_off", kPanelLight, kPanel, false); });
    Register(lib, "ui_toggle_on", [] { return Toggle("ui_toggle_on", true); });
    Register(lib, "ui_toggle_off", [] { return Toggle("ui_toggle_off", false); });
    Register(lib, "ui_slider_knob", [] {
        Canvas c(44, 44);
        // One pixel larger and lower than the knob and shifted down by 2 more, so the shadow shows
        // mainly beneath it.
        c.Shadow(Circle({22, 22}, 17), {0, 2}, 2, kShadow);
        c.FillOutlined(Circle({22, 21}, 16), Paint::Vertical(5, kWhite, 37, kCreamDark), 3, kInk);
        c.Fill(Circle({22, 21}, 6), kOrange);
        return MakeSprite("ui_slider_knob", c);
    });

    // Plain shapes for tinted images: a white square, a disc, a soft glow and a notice dot.
    Register(lib, "ui_white", [] {
        Canvas c(8, 8);
        c.Clear(Color::White());
        return MakeSprite("ui_white", c, 100, {0.5f, 0.5f}, {2, 2, 2, 2});
    });
    Register(lib, "ui_circle", [] {
        Canvas c(64, 64);
        // A radius of 31 in a 64 pixel canvas leaves 1 pixel free all round, so the disc's smooth
        // edge isn't cut off.
        c.Fill(Circle({32, 32}, 31), Color::White());
        return MakeSprite("ui_circle", c);
    });
    Register(lib, "ui_rounded", [] {
        Canvas c(48, 48);
        c.Fill(RoundRect({0, 0, 48, 48}, 16), Color::White());
        // The radius of 16 fits inside the 18 pixel border, which leaves a 12 pixel middle to
        // stretch.
        return MakeSprite("ui_rounded", c, 100, {0.5f, 0.5f}, {18, 18, 18, 18});
    });
    Register(lib, "ui_glow", [] {
        Canvas c(128, 128);
        // Fades to white with zero alpha, not to black, so the rim doesn't darken; it is fully
        // clear where the circle meets the canvas edge.
        c.Fill(Circle({64, 64}, 64), Paint::Radial({64, 64}, 64, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)));
        return MakeSprite("ui_glow", c);
    });
    // A spark for the effects over the interface: white, tinted by each particle, with an ink rim
    // so that it shows on the cream cards and the bright buttons as on the dark panels.
    Register(lib, "ui_spark", [] {
        Canvas c(32, 32);
        // Four points reaching 14 pixels from the centre leave 2 for the rim. The -90 turns the
        // first point straight up.
        c.FillOutlined(Star({16, 16}, 4, 14.f, 5.f, -90.f), Paint::Solid(Color::White()), 2.f, kInk.WithAlpha(0.75f));
        return MakeSprite("ui_spark", c);
    });
    // The edges of a list that scrolls, tinted with the colour behind the list: clear at the list's
    // side, solid at its edge.
    Register(lib, "ui_fade_down", [] {
        Canvas c(8, 64);
        // Solid at y = 64, so it belongs at the lower end of a list. Nothing changes from left to
        // right, so 8 pixels of width can be stretched to any size.
        c.Fill(Box({0, 0, 8, 64}), Paint::Vertical(0, Color(1, 1, 1, 0), 64, Color::White()));
        return MakeSprite("ui_fade_down", c);
    });
    Register(lib, "ui_fade_up", [] {
        Canvas c(8, 64);
        // The same gradient reversed, solid at y = 0, for the upper end.
        c.Fill(Box({0, 0, 8, 64}), Paint::Vertical(0, Color::White(), 64, Color(1, 1, 1, 0)));
        return MakeSprite("ui_fade_up", c);
    });
    // More of the list below: a chevron pointing down.
    Register(lib, "icon_more_below", [] {
        Canvas c(44, 28);
        c.FillOutlined(Polygon({{4, 6}, {12, 2}, {22, 12}, {32, 2}, {40, 6}, {22, 24}}), Paint::Solid(kWhite), 2.5f, kInk);
        return MakeSprite("icon_more_below", c);
    });
    Register(lib, "ui_badge", [] {
        Canvas c(28, 28);
        // The rim is white where other shapes use ink, which sets the red dot apart from the dark
        // outline of whatever it is placed on.
        c.FillOutlined(Circle({14, 14}, 10), Paint::Vertical(4, Shade(kRed, -0.2f), 24, kRedDark), 2.5f, kWhite);
        return MakeSprite("ui_badge", c);
    });
}

}  // namespace game::art
