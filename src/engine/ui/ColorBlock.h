#pragma once
#include "engine/math/Color.h"

namespace engine::ui {

// The tints of a selectable's five states, a multiplier applied to them, and how long a change
// of state fades (seconds of real time). The defaults are the mobile engine's.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromU8(245, 245, 245);
    Color pressedColor = Color::FromU8(200, 200, 200);
    Color selectedColor = Color::FromU8(245, 245, 245);
    Color disabledColor = Color::FromU8(200, 200, 200, 128);
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;

    static ColorBlock defaultColorBlock() { return {}; }
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace engine::ui
