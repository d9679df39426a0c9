#pragma once
// The look every screen shares, at the 720 x 1280 reference size: the font, text sizes, touch
// sizes, spacing and colours. Views take their numbers from here so that screens look alike.
#include "engine/math/Color.h"
#include "engine/ui/ColorBlock.h"

namespace game::style {

// The font with Chinese glyphs, resolved by the font service.
inline constexpr const char* kFont = "Noto Sans CJK SC";

// Text sizes; nothing a player has to read is smaller than kSmall.
inline constexpr float kTitle = 44.f;
inline constexpr float kHeading = 34.f;
inline constexpr float kNumber = 30.f;  // counters and prices
inline constexpr float kBody = 28.f;
inline constexpr float kSmall = 24.f;

// Touch targets: every button is at least kMinTouch tall.
inline constexpr float kMinTouch = 88.f;
inline constexpr float kButtonHeight = 96.f;
inline constexpr float kIconSize = 48.f;

// Spacing.
inline constexpr float kMargin = 16.f;  // from the screen's edges
inline constexpr float kGap = 12.f;     // between neighbours
inline constexpr float kPadding = 20.f; // inside panels

// Text colours: light on the dark panels and pills, dark on the cream cards.
inline constexpr engine::Color kTextLight = engine::Color::FromHexRGB(0xfdf8ef);
inline constexpr engine::Color kTextSoft = engine::Color::FromHexRGB(0xc8cbd6);
inline constexpr engine::Color kTextDark = engine::Color::FromHexRGB(0x1d1a2b);
inline constexpr engine::Color kTextMuted = engine::Color::FromHexRGB(0x5d6577);
inline constexpr engine::Color kTextGold = engine::Color::FromHexRGB(0xffc93c);
inline constexpr engine::Color kTextGreen = engine::Color::FromHexRGB(0x1f6e2f);  // on cream
inline constexpr engine::Color kTextRed = engine::Color::FromHexRGB(0xff5a5f);
// The outline of a light text on a bright face (a button, a ribbon, a tab, a bar).
inline constexpr engine::Color kOutline = engine::Color(0.09f, 0.07f, 0.15f, 0.9f);
inline constexpr float kOutlineWidth = 2.f;
// The edges of a list that scrolls fade into it.
inline constexpr engine::Color kListShade = engine::Color(0.11f, 0.12f, 0.2f, 0.92f);
// The screen behind a dialog.
inline constexpr engine::Color kDim = engine::Color(0.03f, 0.02f, 0.08f, 0.62f);

// Colours for the plain (light grey) button sprite: the block tints it, so each state is its own
// colour. Disabled is a flat grey, plainly different from every live colour.
inline constexpr engine::Color kBuyGreen = engine::Color::FromHexRGB(0x5cc94c);
inline constexpr engine::Color kDisabledGrey = engine::Color(0.58f, 0.6f, 0.66f, 1.f);

inline engine::ui::ColorBlock TintColors(engine::Color base) {
    engine::ui::ColorBlock block;
    block.normalColor = base;
    block.highlightedColor = engine::Color::Lerp(base, engine::Color::White(), 0.18f);
    block.pressedColor = engine::Color(base.r * 0.72f, base.g * 0.72f, base.b * 0.72f, base.a);
    block.selectedColor = base;
    block.disabledColor = kDisabledGrey;
    block.fadeDuration = 0.08f;
    return block;
}

// Colours for the coloured sprites: white keeps the sprite's own colour.
inline engine::ui::ColorBlock PressColors() {
    engine::ui::ColorBlock block;
    block.highlightedColor = engine::Color::FromU8(250, 250, 250);
    block.pressedColor = engine::Color::FromU8(176, 176, 176);
    block.selectedColor = engine::Color::White();
    block.disabledColor = engine::Color(0.6f, 0.6f, 0.65f, 0.8f);
    block.fadeDuration = 0.08f;
    return block;
}

}  // namespace game::style
