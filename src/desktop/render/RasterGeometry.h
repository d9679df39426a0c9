#pragma once
// Where the rasteriser's sprites land: turns, pixel rectangles and the placement of a sprite's
// points, shared by its direct drawing and its bakes.
#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "desktop/render/ViewTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace desktop::raster {

inline SDL_Color ToSdl(engine::Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// A rotation in degrees brought into [0, 360).
inline float Turn(float degrees) {
    float turn = std::fmod(degrees, 360.f);
    if (turn < 0.f) turn += 360.f;
    return turn;
}

// The cosine and sine of a turn in degrees in [0, 360), exact for quarter turns, so that a sprite
// turned by one (a backdrop mirrored by a half turn) covers whole pixels as an unturned one does.
struct CosSin {
    float c, s;
};
inline CosSin TurnCosSin(float degrees) {
    const float quarters = degrees / 90.f;
    if (std::fabs(quarters - std::round(quarters)) < 1e-6f) {
        switch (static_cast<int>(std::lround(quarters)) % 4) {
            case 1: return {0.f, 1.f};
            case 2: return {-1.f, 0.f};
            case 3: return {0.f, -1.f};
            default: return {1.f, 0.f};
        }
    }
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    return {std::cos(rad), std::sin(rad)};
}

// A baked rotation (hundredths of a degree).
inline CosSin BakedCosSin(int32_t hundredths) { return TurnCosSin(hundredths / 100.f); }

inline SDL_Rect ToPixelRect(const ViewTransform& view, const engine::Rect& r) {
    const engine::Vector2 a = view.ToOutput({r.XMin(), r.YMin()});
    const engine::Vector2 b = view.ToOutput({r.XMax(), r.YMax()});
    const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

inline SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Places a point of the sprite's local logical space on the output: mirrored about the centre for
// flipX, turned about the pivot (counter-clockwise on screen), then through the view.
struct SpriteFrame {
    const ViewTransform& view;
    float centreX, pivotX, pivotY, cosA, sinA;
    bool flip;

    engine::Vector2 operator()(float x, float y) const {
        if (flip) x = 2.f * centreX - x;
        const float dx = x - pivotX, dy = y - pivotY;
        // y points down on screen, so a counter-clockwise turn is (dx cos + dy sin, -dx sin + dy cos).
        return view.ToOutput({pivotX + dx * cosA + dy * sinA, pivotY - dx * sinA + dy * cosA});
    }
};

}  // namespace desktop::raster
