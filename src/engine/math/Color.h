/*
 * Converts colours between packed integers, hex text, 8-bit channels and floats, and does
 * channel-wise arithmetic on them. Hex text passes through ParseHex into an integer, which
 * FromHexRGB or FromHexRGBA splits into bytes for FromU8 to scale. ToU8 leads back and clamps; the
 * arithmetic operators do not, so channels may leave 0..1 in between.
 */
#pragma once

// An RGBA colour in floats 0..1, with the engine's named constants. Header-only, constexpr,
// trivially copyable. operator== is exact.

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;

    // Transparent black, unlike Color(0, 0, 0), whose alpha defaults to 1.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    // From 8-bit channels (0..255).
    static constexpr Color FromU8(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                  std::uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // From 0xRRGGBB, opaque.
    static constexpr Color FromHexRGB(std::uint32_t rgb) {
        // The narrowing cast keeps the low eight bits, so no mask is needed: 0xFF8000 gives 255,
        // 128, 0.
        return FromU8(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    }
    // From 0xRRGGBBAA.
    static constexpr Color FromHexRGBA(std::uint32_t rgba) {
        return FromU8(std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                      std::uint8_t(rgba));
    }
    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt if it is not one.
    static constexpr std::optional<Color> ParseHex(std::string_view text) {
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        // Runs after the '#' is removed, so it also rejects empty text and a lone '#'. At most
        // eight digits remain, which just fit the 32-bit value.
        if (text.size() != 6 && text.size() != 8) return std::nullopt;
        std::uint32_t value = 0;
        for (char c : text) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 1 * 16 + 10 =
            // 26.
            value = value * 16 + std::uint32_t(digit);
        }
        // The digit count decides the layout, since the number alone cannot tell a missing alpha
        // from leading zeros.
        return text.size() == 6 ? FromHexRGB(value) : FromHexRGBA(value);
    }

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }
    // Not the pure (1, 1, 0), so an exact comparison with that colour is false.
    static constexpr Color Yellow() { return {1.f, 0.92156863f, 0.015686275f, 1.f}; }
    static constexpr Color Cyan() { return {0.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Magenta() { return {1.f, 0.f, 1.f, 1.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // A channel as 0..255, clamped and rounded (for renderers).
    static constexpr std::uint8_t ToU8(float channel) {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
        // Clamping comes first because converting an out-of-range float to an integer is
        // undefined.
        return std::uint8_t(Mathf::Clamp01(channel) * 255.f + 0.5f);
    }
    constexpr std::uint8_t R8() const { return ToU8(r); }
    constexpr std::uint8_t G8() const { return ToU8(g); }
    constexpr std::uint8_t B8() const { return ToU8(b); }
    constexpr std::uint8_t A8() const { return ToU8(a); }

    // t is clamped to [0, 1].
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        // Alpha is blended like the other channels, without weighting them: White to Clear at 0.5
        // gives 0.5 in all four.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    friend constexpr Color operator+(Color x, Color y) {
        // Alpha is added too, so two opaque colours sum to an alpha of 2.
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise product (tinting).
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha along with the rest; halving an opaque colour also makes it half transparent.
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

// Stops the build if a later change means Color can no longer be copied byte by byte.
static_assert(std::is_trivially_copyable_v<Color>);

}  // namespace engine
