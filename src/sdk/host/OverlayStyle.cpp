/*
 * Draws the widgets of the SDK screens into a draw list and tells which rectangle a pointer click
 * belongs to. RegisterArt has to have registered the white "sdk/..." sprites before cards, pills,
 * circles and buttons can show; the drawing functions refer to them by name and tint them. Dialog
 * computes the rectangles that a screen uses both for drawing and for PointerClicks, which works
 * in the same 720 x 1280 space. Later additions to the list cover earlier ones, so the order of
 * calls is the stacking order.
 */
#include "sdk/host/OverlayStyle.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UIGeometry.h"

namespace sdk::style {

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawSprite;
using engine::Rect;

// Shared by the sprite and by Pill's scale, which must agree. A pill 48 high is drawn at 48 / 64 =
// 0.75, so its corners of 32 become 24, half the height.
constexpr int kPillRadius = 32;

engine::Sprite MakeSprite(const char* name, const engine::art::Canvas& canvas, int border = 0) {
    engine::Sprite s;
    s.name = name;
    s.image = canvas.ToImage();
    s.border = {border, border, border, border};
    return s;
}

// A white rounded rectangle, 9-sliced on its corner radius, tinted when drawn. The slices leave
// two pixels of middle, so that the stretched middle has something to stretch.
engine::Sprite Rounded(const char* name, int radius) {
    // Radius 28 gives a 58 pixel square: 28 + 2 + 28.
    const int size = 2 * radius + 2;
    engine::art::Canvas canvas(size, size);
    canvas.Fill(engine::art::RoundRect(Rect(0, 0, float(size), float(size)), float(radius)), Color::White());
    return MakeSprite(name, canvas, radius);
}

void Sliced(DrawList& out, const char* sprite, Rect r, Color c, float sliceScale = 1.f) {
    DrawSprite d;
    d.sprite = sprite;
    d.dest = r;
    d.color = c;
    d.sliced = true;
    d.sliceScale = sliceScale;
    out.Add(d);
}

}  // namespace

void RegisterArt(engine::SpriteLibrary& library) {
    library.Register("sdk/card", [] { return Rounded("sdk/card", 28); });
    library.Register("sdk/button", [] { return Rounded("sdk/button", 14); });
    library.Register("sdk/pill", [] { return Rounded("sdk/pill", kPillRadius); });
    library.Register("sdk/circle", [] {
        engine::art::Canvas canvas(64, 64);
        // Radius 31 in a 64 pixel canvas leaves one pixel clear on each side, so a circle drawn
        // into a 56 unit rectangle is about 54 across.
        canvas.Fill(engine::art::Circle({32.f, 32.f}, 31.f), Color::White());
        return MakeSprite("sdk/circle", canvas);
    });
}

void Fill(DrawList& out, Rect r, Color c) {
    DrawSprite d;
    d.dest = r;
    d.color = c;
    out.Add(d);
}

void Dim(DrawList& out, float alpha) { Fill(out, Rect(0, 0, kScreenW, kScreenH), Color(0, 0, 0, alpha)); }

void Card(DrawList& out, Rect r, Color c) {
    // A soft edge of shadow under the card, as a platform dialog floats.
    Sliced(out, "sdk/card", Rect(r.x - 2, r.y + 2, r.width + 4, r.height + 6), Color(0, 0, 0, 0.18f));
    // Drawn after the shadow and over it, which leaves 2 units of shadow showing at each side and
    // 8 below.
    Sliced(out, "sdk/card", r, c);
}

// Round ends at any height: the corners scaled to half the height each.
void Pill(DrawList& out, Rect r, Color c) { Sliced(out, "sdk/pill", r, c, r.height / (2.f * kPillRadius)); }

void Panel(DrawList& out, Rect r, Color c) { Sliced(out, "sdk/card", r, c); }

void Circle(DrawList& out, Rect r, Color c) {
    DrawSprite d;
    d.sprite = "sdk/circle";
    d.dest = r;
    d.color = c;
    out.Add(d);
}

void Cross(DrawList& out, Rect r, Color c) {
    // The minimum keeps small marks visible: in a 40 x 40 rectangle the strokes are 20 long and 3
    // thick, as 12% would be only 2.4. The percentage takes over above a side of 50.
    const float len = std::min(r.width, r.height) * 0.5f, thick = std::max(3.f, len * 0.12f);
    for (float angle : {45.f, -45.f}) {
        DrawSprite d;
        d.dest = Rect(r.x + (r.width - len) / 2, r.y + (r.height - thick) / 2, len, thick);
        d.rotation = angle;
        d.color = c;
        out.Add(d);
    }
}

void Button(DrawList& out, Rect r, std::string_view label, ButtonKind kind) {
    if (kind == ButtonKind::Primary) {
        Sliced(out, "sdk/button", r, kAccent);
        Label(out, r, label, 30.f, kSurface);
    } else {
        Sliced(out, "sdk/button", r, kLine);
        // The outline is what remains of the grey shape around this one, inset by 2 units on each
        // side.
        Sliced(out, "sdk/button", Rect(r.x + 2, r.y + 2, r.width - 4, r.height - 4), kSurface);
        Label(out, r, label, 30.f, kAccent);
    }
}

void Label(DrawList& out, Rect r, std::string_view text, float size, Color c, engine::TextAlign align) {
    engine::DrawText t;
    // Copies the text, so the caller's view need only last for this call.
    t.text = std::string(text);
    t.font = kFont;
    t.size = size;
    t.color = c;
    t.rect = r;
    t.align = align;
    out.Add(t);
}

DialogLayout Dialog(float height) {
    const float w = 600.f;
    const Rect card((kScreenW - w) / 2, (kScreenH - height) / 2, w, height);
    DialogLayout l;
    l.card = card;
    l.title = Rect(card.x + 40, card.y + 40, w - 80, 56);
    // 110 units above and 140 below are kept for the title and the buttons, so the height must
    // exceed 250 to leave a body.
    l.body = Rect(card.x + 40, card.y + 110, w - 80, height - 250);
    // Two buttons and a gap of 24 fill the inner width: (600 - 80 - 24) / 2 = 248 each, at x 100
    // and 372.
    const float bw = (w - 80 - 24) / 2, by = card.y + height - 40 - 84;
    l.left = Rect(card.x + 40, by, bw, 84);
    l.right = Rect(card.x + 40 + bw + 24, by, bw, 84);
    return l;
}

engine::Vector2 PointerDrawPoint() { return engine::ui::DrawToScreenPoint(engine::Input::mousePosition()); }

void PointerClicks::Update() {
    using engine::Input;
    // A release counts for one frame only; without the reset Clicked would report the same click
    // again.
    releasedAt_.reset();
    releaseFrom_.reset();
    // The press is handled before the release, so a tap that begins and ends within one frame
    // still counts.
    if (Input::Raw::GetMouseButtonDown(0)) downAt_ = PointerDrawPoint();
    if (Input::Raw::GetMouseButtonUp(0)) {
        releasedAt_ = PointerDrawPoint();
        // Stays empty when the press came before this object was watching, so lifting a finger
        // that was already down when a dialog opened clicks nothing.
        releaseFrom_ = downAt_;
        downAt_.reset();
    }
}

bool PointerClicks::Clicked(Rect r) const {
    return releasedAt_ && releaseFrom_ && r.Contains(*releasedAt_) && r.Contains(*releaseFrom_);
}

bool PointerClicks::PressedIn(Rect r) const { return downAt_ && r.Contains(*downAt_); }

}  // namespace sdk::style
