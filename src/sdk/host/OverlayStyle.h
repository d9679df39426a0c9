#pragma once
// The look of the SDKs' own screens: a phone platform's dialogs (dimmed backdrop, white rounded
// card, flat blue and grey buttons, the system's Chinese font), not the game's art. All in the
// draw list's logical 720 x 1280 space, origin top-left.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {
class SpriteLibrary;
}

namespace sdk::style {

inline constexpr const char* kFont = "Noto Sans CJK SC";
inline constexpr float kScreenW = 720.f, kScreenH = 1280.f;

inline constexpr engine::Color kInk = engine::Color::FromHexRGB(0x202124);
inline constexpr engine::Color kInkSoft = engine::Color::FromHexRGB(0x5f6368);
inline constexpr engine::Color kAccent = engine::Color::FromHexRGB(0x1a73e8);
inline constexpr engine::Color kLine = engine::Color::FromHexRGB(0xdadce0);
inline constexpr engine::Color kSurface = engine::Color::FromHexRGB(0xffffff);

// The rounded shapes below, registered under "sdk/..." names.
void RegisterArt(engine::SpriteLibrary& library);

void Fill(engine::DrawList& out, engine::Rect r, engine::Color c);
void Dim(engine::DrawList& out, float alpha = 0.55f);
// A white rounded card.
void Card(engine::DrawList& out, engine::Rect r, engine::Color c = kSurface);
// A rounded area without the card's shadow (a row inside a card).
void Panel(engine::DrawList& out, engine::Rect r, engine::Color c);
// A rounded pill (badges, countdowns, the skip button).
void Pill(engine::DrawList& out, engine::Rect r, engine::Color c);
void Circle(engine::DrawList& out, engine::Rect r, engine::Color c);
// A close mark (two crossed strokes) centred in r, drawn rather than set in a font that may lack it.
void Cross(engine::DrawList& out, engine::Rect r, engine::Color c);

enum class ButtonKind { Primary, Secondary };
void Button(engine::DrawList& out, engine::Rect r, std::string_view label, ButtonKind kind);

void Label(engine::DrawList& out, engine::Rect r, std::string_view text, float size, engine::Color c,
           engine::TextAlign align = engine::TextAlign::Center);

// A centred dialog card of the given height with two buttons in a row at its foot.
struct DialogLayout {
    engine::Rect card, title, body, left, right;
};
DialogLayout Dialog(float height);

// A click as platform buttons take it: pressed and released inside the same rectangle. Reads
// Input::Raw; call Update once a frame, before asking.
class PointerClicks {
public:
    void Update();
    bool Clicked(engine::Rect r) const;
    // Whether a press that started this frame or is still held started inside r.
    bool PressedIn(engine::Rect r) const;

private:
    std::optional<engine::Vector2> downAt_;
    std::optional<engine::Vector2> releasedAt_;
    std::optional<engine::Vector2> releaseFrom_;
};

// The pointer in draw-list space.
engine::Vector2 PointerDrawPoint();

}  // namespace sdk::style
