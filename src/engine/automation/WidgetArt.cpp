/*
 * Draws the widget scene's sprites in code and registers them by name, so no image files are
 * needed. RegisterWidgetArt gives the shared library one small function per name; when called, it
 * paints a Canvas and Make turns that into a Sprite. Rounded and Disc cover the repeated shapes,
 * and the rest are drawn in place.
 */
#include "engine/automation/WidgetArt.h"

#include <string>
#include <utility>

#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {

using namespace engine::art;

// Outline colour shared by most of the shapes. The bar background also uses it as its fill.
constexpr Color kEdge = Color::FromHexRGB(0x20242f);
constexpr Color kSlate = Color::FromHexRGB(0x3a4152);
constexpr Color kSlateLight = Color::FromHexRGB(0x4d566b);
constexpr Color kPaper = Color::FromHexRGB(0xeceff4);
constexpr Color kGreen = Color::FromHexRGB(0x57b25d);
constexpr Color kBlue = Color::FromHexRGB(0x44ace7);
constexpr Color kAmber = Color::FromHexRGB(0xffc93c);

// With the default border the sprite has no slices, which suits the shapes that are not stretched.
Sprite Make(std::string name, const Canvas& c, SpriteBorder border = {}) {
    Sprite s;
    s.name = std::move(name);
    s.image = c.ToImage();
    s.border = border;
    return s;
}

// A flat rounded rectangle with a thin edge, 9-sliced.
Sprite Rounded(std::string name, int w, int h, float radius, Color fill, Color edge, int slice) {
    Canvas c(w, h);
    // The shape is inset by 2 pixels on each side: a 64 x 64 canvas holds a 60 x 60 rectangle.
    c.FillOutlined(RoundRect({2, 2, w - 4.f, h - 4.f}, radius), Paint::Solid(fill), 2, edge);
    // The same border is used on all four sides. For the 64-pixel panel, 20 on each side leaves a
    // 24-pixel middle to stretch, and the 14-pixel corners lie within the border.
    return Make(std::move(name), c, {slice, slice, slice, slice});
}

Sprite Disc(std::string name, int size, Color fill) {
    Canvas c(size, size);
    // The radius stops one pixel short of the canvas edge: 31 for a 64-pixel disc.
    c.Fill(Circle({size / 2.f, size / 2.f}, size / 2.f - 1), fill);
    return Make(std::move(name), c);
}

}  // namespace

void RegisterWidgetArt() {
    SpriteLibrary& lib = SpriteLibrary::Shared();
    lib.Register("widget_panel", [] { return Rounded("widget_panel", 64, 64, 14, kSlate, kEdge, 20); });
    lib.Register("widget_panel_light", [] { return Rounded("widget_panel_light", 64, 64, 14, kPaper, kEdge, 20); });
    // White, so that a user can give it a colour of its own, as the rows of the scene's list do.
    lib.Register("widget_rounded", [] { return Rounded("widget_rounded", 32, 32, 8, Color::White(), Color::White(), 10); });
    lib.Register("widget_bar_bg", [] { return Rounded("widget_bar_bg", 48, 24, 10, kEdge, kEdge, 11); });
    lib.Register("widget_bar_green", [] { return Rounded("widget_bar_green", 48, 24, 10, kGreen, kGreen, 11); });
    lib.Register("widget_bar_blue", [] { return Rounded("widget_bar_blue", 48, 24, 10, kBlue, kBlue, 11); });
    lib.Register("widget_button", [] { return Rounded("widget_button", 64, 48, 12, kBlue, kEdge, 18); });
    // Needs no slices, since the scene places it at its own size of 96 x 48.
    lib.Register("widget_toggle_off", [] { return Rounded("widget_toggle_off", 96, 48, 22, kSlateLight, kEdge, 0); });
    lib.Register("widget_toggle_on", [] {
        Canvas c(96, 48);
        // The same outline as the "off" picture, so laid on top it covers that exactly. The knob
        // below sits at x 70, towards the right end.
        c.FillOutlined(RoundRect({2, 2, 92, 44}, 22), Paint::Solid(kGreen), 2, kEdge);
        c.Fill(Circle({70, 24}, 16), kPaper);
        return Make("widget_toggle_on", c);
    });
    lib.Register("widget_circle", [] { return Disc("widget_circle", 64, Color::White()); });
    lib.Register("widget_knob", [] {
        Canvas c(48, 48);
        c.FillOutlined(Circle({24, 24}, 20), Paint::Solid(kPaper), 3, kEdge);
        return Make("widget_knob", c);
    });
    lib.Register("widget_star", [] {
        Canvas c(64, 64);
        c.FillOutlined(Star({32, 34}, 5, 28, 12), Paint::Solid(kAmber), 2, kEdge);
        return Make("widget_star", c);
    });
    lib.Register("widget_diamond", [] {
        Canvas c(64, 64);
        c.FillOutlined(RegularPolygon({32, 32}, 4, 28), Paint::Solid(kBlue), 2, kEdge);
        return Make("widget_diamond", c);
    });
    // World markers, 100 pixels a unit.
    lib.Register("widget_square", [] {
        // At that scale this is 0.8 units a side.
        Canvas c(80, 80);
        c.FillOutlined(RoundRect({4, 4, 72, 72}, 10), Paint::Solid(kSlateLight), 3, kEdge);
        return Make("widget_square", c);
    });
    lib.Register("widget_blob", [] {
        Canvas c(120, 120);
        c.FillOutlined(Circle({60, 60}, 54), Paint::Solid(Color::FromHexRGB(0xc2303f)), 3, kEdge);
        return Make("widget_blob", c);
    });
    lib.Register("widget_dot", [] { return Disc("widget_dot", 40, kAmber); });
    lib.Register("widget_triangle", [] {
        Canvas c(80, 100);
        c.FillOutlined(Polygon({{40, 4}, {76, 96}, {4, 96}}), Paint::Solid(kGreen), 3, kEdge);
        return Make("widget_triangle", c);
    });
    lib.Register("widget_bar", [] {
        // Serves as the barrel that the scene lays over the turret's square.
        Canvas c(90, 24);
        c.FillOutlined(RoundRect({2, 2, 86, 20}, 8), Paint::Solid(kPaper), 2, kEdge);
        return Make("widget_bar", c);
    });
}

}  // namespace engine
