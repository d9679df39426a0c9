/*
 * Paints antialiased shapes in software onto a canvas of float pixels. A shape pairs a signed
 * distance function, negative inside, with a bounding rectangle; the combinators wrap such
 * functions in new ones. The canvas methods turn the distance at each pixel centre into coverage,
 * which Paint_ gathers over the bounds and Blend composites. Bounds must therefore enclose the
 * whole shape, since pixels further out are not visited. Colours are held premultiplied by alpha
 * until ToImage divides it out again.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine::art {

namespace {
constexpr float kDegToRad = Mathf::Deg2Rad;

float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Smoothstep from 0 at e0 to 1 at e1; the two must differ, or the division is by zero.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
Rect Inflate(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
Rect UnionRect(Rect a, Rect b) {
    return Rect::MinMaxRect(std::min(a.XMin(), b.XMin()), std::min(a.YMin(), b.YMin()), std::max(a.XMax(), b.XMax()),
                            std::max(a.YMax(), b.YMax()));
}
Rect IntersectRect(Rect a, Rect b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that are apart or only touch give a default Rect rather than a negative size.
    return x1 > x0 && y1 > y0 ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
}
Rect BoundsOf(const std::vector<Vector2>& pts) {
    // The start values assume coordinates within ±1e9; an empty list would leave the minimum above
    // the maximum.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

Shape Circle(Vector2 c, float r) {
    return {[c, r](Vector2 p) { return Len(p - c) - r; }, Rect(c.x - r, c.y - r, 2 * r, 2 * r)};
}

Shape Ellipse(Vector2 c, float rx, float ry) {
    if (std::fabs(rx - ry) < 1e-3f) return Circle(c, rx);
    return {[c, rx, ry](Vector2 p) {
                // A close approximation of the distance, exact on the axes; good for edges.
                const Vector2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
                // k0 is 1 on the edge, and k0 / k1 turns the excess into pixels. For radii 4 and 2
                // and a point 6 right of the centre, k0 = 1.5 and k1 = 0.375, which gives 1.5 ×
                // 0.5 / 0.375 = 2.
                const float k0 = Len(q);
                const float k1 = Len({(p.x - c.x) / (rx * rx), (p.y - c.y) / (ry * ry)});
                // At the centre both terms vanish; the depth there is the smaller radius.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1.f) / k1;
            },
            Rect(c.x - rx, c.y - ry, 2 * rx, 2 * ry)};
}

Shape RoundRect(Rect r, float radius) {
    // A corner cannot exceed half the shorter side: a 10 × 4 box with radius 5 gets radius 2 and
    // round ends.
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    const Vector2 c = r.Center();
    const Vector2 half{r.width * 0.5f - radius, r.height * 0.5f - radius};
    return {[c, half, radius](Vector2 p) {
                // Measures from the inner box spanned by the corner centres. Outside it the
                // positive parts give the distance to that box, inside it the larger negative part
                // counts; taking off the radius then puts zero on the outline.
                const float qx = std::fabs(p.x - c.x) - half.x, qy = std::fabs(p.y - c.y) - half.y;
                const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
            },
            r};
}

Shape Box(Rect r) { return RoundRect(r, 0.f); }

// The distance to the nearest edge, with the sign from the even-odd rule, so either winding works.
// Needs at least one vertex, because v[0] is read. The distance stays squared until the end to
// save a root per edge.
Shape Polygon(std::vector<Vector2> v) {
    const Rect bounds = BoundsOf(v);
    return {[v = std::move(v)](Vector2 p) {
                const size_t n = v.size();
                float d = Vector2::SqrDistance(p, v[0]);
                float s = 1.f;
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const Vector2 e = v[j] - v[i];
                    const Vector2 w = p - v[i];
                    const float ee = Vector2::Dot(e, e);
                    // Repeated neighbouring vertices make an edge of length zero, which is treated
                    // as a point.
                    const float t = ee > 0.f ? Clamp01(Vector2::Dot(w, e) / ee) : 0.f;
                    const Vector2 b = w - e * t;
                    d = std::min(d, Vector2::Dot(b, b));
                    // Flips the sign for each edge crossed to the right of p. The y range includes
                    // one end and not the other, so a ray through a shared vertex is not counted
                    // twice.
                    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            bounds};
}

Shape Capsule(Vector2 a, Vector2 b, float r) {
    const Rect bounds = Inflate(BoundsOf({a, b}), r);
    return {[a, b, r](Vector2 p) {
                const Vector2 pa = p - a, ba = b - a;
                const float bb = Vector2::Dot(ba, ba);
                // Clamping to the segment makes the ends round; when a and b coincide the shape is
                // a circle.
                const float h = bb > 0.f ? Clamp01(Vector2::Dot(pa, ba) / bb) : 0.f;
                return Len(pa - ba * h) - r;
            },
            bounds};
}

// Outer and inner vertices alternate: 5 points make 10 vertices, 36 degrees apart. The first tip
// lies along +x at rotation 0; as y runs down in the image, -90 points it up.
Shape Star(Vector2 c, int points, float outer, float inner, float rotationDeg) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (rotationDeg + 180.f * static_cast<float>(i) / static_cast<float>(points)) * kDegToRad;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return Polygon(std::move(v));
}

Shape RegularPolygon(Vector2 c, int sides, float radius, float rotationDeg) {
    std::vector<Vector2> v;
    for (int i = 0; i < sides; ++i) {
        const float a = (rotationDeg + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * kDegToRad;
        v.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
    return Polygon(std::move(v));
}

// r is the radius of the middle of the band, which reaches half the thickness to either side.
Shape Ring(Vector2 c, float r, float thickness) {
    const float half = thickness * 0.5f;
    return {[c, r, half](Vector2 p) { return std::fabs(Len(p - c) - r) - half; },
            Inflate(Rect(c.x - r, c.y - r, 2 * r, 2 * r), half)};
}

Shape Union(Shape a, Shape b) {
    const Rect bounds = UnionRect(a.bounds, b.bounds);
    return {[a = std::move(a.sd), b = std::move(b.sd)](Vector2 p) { return std::min(a(p), b(p)); }, bounds};
}

// Negating b turns it inside out, so the maximum is inside only where a is and b is not. Cutting
// adds nothing, so the bounds of a still hold.
Shape Subtract(Shape a, Shape b) {
    const Rect bounds = a.bounds;
    return {[a = std::move(a.sd), b = std::move(b.sd)](Vector2 p) { return std::max(a(p), -b(p)); }, bounds};
}

Shape Intersect(Shape a, Shape b) {
    const Rect bounds = IntersectRect(a.bounds, b.bounds);
    return {[a = std::move(a.sd), b = std::move(b.sd)](Vector2 p) { return std::max(a(p), b(p)); }, bounds};
}

Shape Offset(Shape s, Vector2 by) {
    const Rect bounds(s.bounds.x + by.x, s.bounds.y + by.y, s.bounds.width, s.bounds.height);
    return {[f = std::move(s.sd), by](Vector2 p) { return f(p - by); }, bounds};
}

Shape Grow(Shape s, float by) {
    // A negative amount shrinks the shape; the old bounds still enclose it and merely cost a few
    // more pixels.
    const Rect bounds = by > 0.f ? Inflate(s.bounds, by) : s.bounds;
    return {[f = std::move(s.sd), by](Vector2 p) { return f(p) - by; }, bounds};
}

// The corners of the bounds turn forwards while the sampled point turns back, hence the opposite
// signs of sn. With y down, positive degrees turn clockwise in the image.
Shape Rotate(Shape s, Vector2 pivot, float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), sn = std::sin(r);
    // The bounds turn as a box about the pivot.
    const Rect b = s.bounds;
    std::vector<Vector2> corners;
    for (Vector2 q : {Vector2{b.XMin(), b.YMin()}, Vector2{b.XMax(), b.YMin()}, Vector2{b.XMin(), b.YMax()},
                      Vector2{b.XMax(), b.YMax()}}) {
        const Vector2 d = q - pivot;
        corners.push_back({pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c});
    }
    return {[f = std::move(s.sd), pivot, c, sn](Vector2 p) {
                const Vector2 d = p - pivot;  // inverse rotation
                return f({pivot.x + d.x * c + d.y * sn, pivot.y - d.x * sn + d.y * c});
            },
            BoundsOf(corners)};
}

Paint Paint::Solid(Color c) {
    Paint p;
    p.a = p.b = c;
    return p;
}

Paint Paint::Linear(Vector2 from, Color a, Vector2 to, Color b) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from, p.p1 = to, p.a = a, p.b = b;
    return p;
}

Paint Paint::Vertical(float y0, Color a, float y1, Color b) { return Linear({0.f, y0}, a, {0.f, y1}, b); }

Paint Paint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = centre, p.radius = radius, p.a = inner, p.b = outer;
    return p;
}

Color Paint::At(Vector2 p) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            const Vector2 d = p1 - p0;
            const float dd = Vector2::Dot(d, d);
            // The projection of p onto the line gives the blend: from y 10 to y 30, a point at y
            // 15 gets 0.25. Coinciding ends give the first colour.
            return Color::Lerp(a, b, dd > 0.f ? Vector2::Dot(p - p0, d) / dd : 0.f);
        }
        case Kind::Radial:
            return Color::Lerp(a, b, radius > 0.f ? Len(p - p0) / radius : 1.f);
    }
    return a;
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

// Source-over blending. c is straight colour and is premultiplied here: white at coverage 0.5 over
// an empty pixel stores 0.5 in all four channels, and ToImage turns that back into
// half-transparent white without a dark fringe.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0.f) return;
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    const float keep = 1.f - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

template <class Coverage>
void Canvas::Paint_(const Rect& area, const Paint& p, Coverage&& coverage) {
    // One pixel is added on each side because an antialiased edge can reach past the bounds; the
    // range is then clipped to the canvas, with x1 and y1 exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.XMin())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(area.YMin())) - 1);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(area.XMax())) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(area.YMax())) + 1);
    const bool flat = p.kind == Paint::Kind::Solid;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vector2 at{x + 0.5f, y + 0.5f};
            const float cov = coverage(at);
            if (cov <= 0.f) continue;
            Blend(x, y, flat ? p.a : p.At(at), cov);
        }
}

void Canvas::Fill(const Shape& s, const Paint& p, float opacity) {
    // The edge is a ramp one pixel wide: coverage is 0.5 on the outline, 1 from half a pixel
    // inside and 0 from half a pixel outside.
    Paint_(s.bounds, p, [&](Vector2 at) { return Clamp01(0.5f - s.sd(at)) * opacity; });
}

void Canvas::Stroke(const Shape& s, float width, const Paint& p) {
    const float half = width * 0.5f;
    // The absolute distance centres the line on the outline, half its width on either side.
    Paint_(Inflate(s.bounds, half + 1.f), p, [&](Vector2 at) { return Clamp01(0.5f - (std::fabs(s.sd(at)) - half)); });
}

void Canvas::Outline(const Shape& s, float width, Color c) {
    const float half = width * 0.5f;
    // Shifting the distance by half the width puts the band wholly outside: for width 4 it runs
    // from distance 0 to 4.
    Paint_(Inflate(s.bounds, width + 1.f), Paint::Solid(c),
           [&](Vector2 at) { return Clamp01(0.5f - (std::fabs(s.sd(at) - half) - half)); });
}

void Canvas::Shadow(const Shape& s, Vector2 offset, float softness, Color c) {
    const Rect area(s.bounds.x + offset.x - softness, s.bounds.y + offset.y - softness, s.bounds.width + 2 * softness,
                    s.bounds.height + 2 * softness);
    // Keeps the two ends of the ramp apart, so a softness of 0 gives an ordinary antialiased edge.
    const float soft = std::max(softness, 0.5f);
    Paint_(area, Paint::Solid(c), [&](Vector2 at) { return 1.f - Smooth(-soft, soft, s.sd(at - offset)); });
}

// The grown silhouette is painted first and the shape over it, so a translucent fill lets the
// outline colour show through.
void Canvas::FillOutlined(const Shape& s, const Paint& p, float outline, Color outlineColor) {
    if (outline > 0.f) Fill(Grow(s, outline), outlineColor);
    Fill(s, p);
}

// Overwrites the pixels instead of blending, and premultiplies the colour as Blend does.
void Canvas::Clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a, px_[i + 1] = c.g * c.a, px_[i + 2] = c.b * c.a, px_[i + 3] = c.a;
    }
}

// Returns the stored premultiplied colour, not the straight one; x and y must lie on the canvas.
Color Canvas::At(int x, int y) const {
    const float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    return {d[0], d[1], d[2], d[3]};
}

Image Canvas::ToImage() const {
    Image img(w_, h_);
    for (size_t i = 0, n = static_cast<size_t>(w_) * h_; i < n; ++i) {
        const float* s = &px_[i * 4];
        uint8_t* d = &img.pixels[i * 4];
        const float a = Clamp01(s[3]);
        // Also avoids dividing by zero alpha below.
        if (a <= 0.f) continue;  // fully transparent stays (0, 0, 0, 0)
        d[0] = Color::ToU8(s[0] / a);
        d[1] = Color::ToU8(s[1] / a);
        d[2] = Color::ToU8(s[2] / a);
        d[3] = Color::ToU8(a);
    }
    return img;
}

// Gives the same value in [0, 1) for the same cell and seed; negative coordinates wrap to unsigned
// and work too. The top 24 bits are kept because a float holds them exactly, and dividing by 2^24
// stays below 1.
float Hash01(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.f;
}

// Blends the hashes of the four surrounding lattice points, so at whole coordinates the result is
// the hash itself. floor rather than a plain cast keeps the cells even below zero.
float ValueNoise(float x, float y, uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // The eased weights have zero slope at the cell borders, which hides the lattice lines.
    const float u = fx * fx * (3.f - 2.f * fx), v = fy * fy * (3.f - 2.f * fy);
    const float a = Hash01(xi, yi, seed), b = Hash01(xi + 1, yi, seed);
    const float c = Hash01(xi, yi + 1, seed), d = Hash01(xi + 1, yi + 1, seed);
    // Bilinear blending multiplied out: with u = v = 1 all terms but d cancel.
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

}  // namespace engine::art
