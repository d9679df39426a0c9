#pragma once
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Image.h"

// The painter toolkit the art module draws with. Shapes are signed distance functions in pixel
// coordinates (origin top-left, y down, pixel centres at +0.5), negative inside; filling takes
// the coverage from the distance, which gives anti-aliased edges, outlines, strokes and soft
// shadows from the same description.
namespace engine::art {

using Distance = std::function<float(Vector2)>;

struct Shape {
    Distance sd;
    Rect bounds;  // pixels where sd may be <= 0 (the area a fill has to visit)
};

Shape Circle(Vector2 centre, float radius);
Shape Ellipse(Vector2 centre, float rx, float ry);
Shape RoundRect(Rect r, float radius);
Shape Box(Rect r);
// Any simple polygon, either winding.
Shape Polygon(std::vector<Vector2> points);
// A line segment with round ends, `radius` thick on each side.
Shape Capsule(Vector2 a, Vector2 b, float radius);
Shape Star(Vector2 centre, int points, float outer, float inner, float rotationDeg = -90.f);
// Regular polygon; the first corner at `rotationDeg` (0 = right, -90 = up).
Shape RegularPolygon(Vector2 centre, int sides, float radius, float rotationDeg = -90.f);
Shape Ring(Vector2 centre, float radius, float thickness);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// Moves, grows (positive) or shrinks (negative), or turns a shape about `pivot`.
Shape Offset(Shape s, Vector2 by);
Shape Grow(Shape s, float by);
Shape Rotate(Shape s, Vector2 pivot, float degrees);

// Colour source of a fill: flat, linear between two points, or radial from a centre.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color a = Color::White();
    Color b = Color::White();
    Vector2 p0, p1;
    float radius = 1.f;

    static Paint Solid(Color c);
    static Paint Linear(Vector2 from, Color a, Vector2 to, Color b);
    // Vertical gradient from y0 (colour a) to y1 (colour b).
    static Paint Vertical(float y0, Color a, float y1, Color b);
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer);
    Color At(Vector2 p) const;
};

// An RGBA canvas in premultiplied floats; ToImage() gives the straight RGBA8 image.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    void Fill(const Shape& s, const Paint& p, float opacity = 1.f);
    void Fill(const Shape& s, Color c, float opacity = 1.f) { Fill(s, Paint::Solid(c), opacity); }
    // A band `width` wide centred on the edge.
    void Stroke(const Shape& s, float width, const Paint& p);
    void Stroke(const Shape& s, float width, Color c) { Stroke(s, width, Paint::Solid(c)); }
    // A band `width` wide just outside the edge (drawn under what follows, over what was).
    void Outline(const Shape& s, float width, Color c);
    // A blurred copy of the shape, moved by `offset`, fading over `softness` pixels.
    void Shadow(const Shape& s, Vector2 offset, float softness, Color c);
    // Shape filled and then outlined in one go: the usual look of our flat art.
    void FillOutlined(const Shape& s, const Paint& p, float outline, Color outlineColor);

    // Blends one pixel (straight colour, coverage 0..1).
    void Blend(int x, int y, Color c, float coverage = 1.f);
    void Clear(Color c);
    Color At(int x, int y) const;  // premultiplied

    Image ToImage() const;

private:
    template <class Coverage> void Paint_(const Rect& area, const Paint& p, Coverage&& coverage);
    int w_, h_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

// Deterministic value noise in [0, 1] (smooth between integer lattice points), for ground textures.
float ValueNoise(float x, float y, uint32_t seed);
// Hash of three integers to [0, 1).
float Hash01(int x, int y, uint32_t seed);

// Towards black (amount > 0) or white (amount < 0); alpha kept.
inline Color Shade(Color c, float amount) {
    if (amount >= 0.f) return {c.r * (1.f - amount), c.g * (1.f - amount), c.b * (1.f - amount), c.a};
    const float t = -amount;
    return {c.r + (1.f - c.r) * t, c.g + (1.f - c.g) * t, c.b + (1.f - c.b) * t, c.a};
}
inline Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

}  // namespace engine::art
