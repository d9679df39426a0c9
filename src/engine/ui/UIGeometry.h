#pragma once
#include <cmath>
#include <numbers>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine::ui {

// The reference space every canvas covers: the logical portrait screen.
inline constexpr float kReferenceWidth = 720.f;
inline constexpr float kReferenceHeight = 1280.f;

// UI geometry is computed in screen space with the pointer's convention (origin bottom-left,
// y up); the draw list wants origin top-left, y down.
constexpr Vector2 ScreenToDrawPoint(Vector2 p) { return {p.x, kReferenceHeight - p.y}; }
constexpr Vector2 DrawToScreenPoint(Vector2 p) { return {p.x, kReferenceHeight - p.y}; }
constexpr Rect ScreenToDrawRect(Rect r) {
    return {r.XMin(), kReferenceHeight - r.YMax(), r.XMax() - r.XMin(), r.YMax() - r.YMin()};
}

// std::fmin and std::fmax (a NaN loses to a number) without a call into the maths library: the
// frame's walk takes the bounds of every widget.
constexpr float FMin(float a, float b) { return (b < a || a != a) ? b : a; }
constexpr float FMax(float a, float b) { return (b > a || a != a) ? b : a; }

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct UIMatrix {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static UIMatrix Translate(Vector2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
    // Translation, then rotation (degrees counter-clockwise), then scale, as a transform applies them.
    static UIMatrix TRS(Vector2 t, float degrees, Vector2 s) {
        float cs = 1.f, sn = 0.f;
        if (degrees != 0.f) {
            const float r = degrees * std::numbers::pi_v<float> / 180.f;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend UIMatrix operator*(const UIMatrix& m, const UIMatrix& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    // False when the map is degenerate (a zero scale): nothing maps back.
    bool Invert(UIMatrix& out) const {
        const float det = a * d - b * c;
        if (det == 0.f || !std::isfinite(det)) return false;
        const float inv = 1.f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    bool axisAligned() const { return b == 0.f && c == 0.f; }
    float rotationDegrees() const { return std::atan2(b, a) * 180.f / std::numbers::pi_v<float>; }
    Vector2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }

    // Axis-aligned bounds of a local rectangle once mapped.
    Rect Bounds(const Rect& r) const {
        const Vector2 p[4] = {Apply({r.XMin(), r.YMin()}), Apply({r.XMin(), r.YMax()}),
                              Apply({r.XMax(), r.YMax()}), Apply({r.XMax(), r.YMin()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vector2& q : p) {
            x0 = FMin(x0, q.x), x1 = FMax(x1, q.x);
            y0 = FMin(y0, q.y), y1 = FMax(y1, q.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

inline Rect Intersect(const Rect& p, const Rect& q) {
    const float x0 = FMax(p.XMin(), q.XMin()), y0 = FMax(p.YMin(), q.YMin());
    const float x1 = FMin(p.XMax(), q.XMax()), y1 = FMin(p.YMax(), q.YMax());
    return Rect::MinMaxRect(x0, y0, FMax(x0, x1), FMax(y0, y1));
}

}  // namespace engine::ui
