// Map backdrops, one per world: 360 x 420 pixels at 50 a unit (7.2 x 8.4 world units), each with
// its own palette and ground pattern, a clearing in the middle for the turret, and a soft vignette.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

constexpr int kW = 360;
constexpr int kH = 420;
constexpr float kPpu = 50.f;
const Vector2 kCentre{kW / 2.f, kH / 2.f};

float Smooth(float e0, float e1, float x) {
    const float t = std::fmin(1.f, std::fmax(0.f, (x - e0) / (e1 - e0)));
    return t * t * (3.f - 2.f * t);
}

float Fbm(float x, float y, uint32_t seed) {
    return 0.55f * ValueNoise(x / 48.f, y / 48.f, seed) + 0.3f * ValueNoise(x / 17.f, y / 17.f, seed + 1) +
           0.15f * ValueNoise(x / 6.f, y / 6.f, seed + 2);
}

// Fills every pixel from `colour(x, y)`, then darkens the edges.
template <class F>
void Ground(Canvas& c, F&& colour) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color col = colour(x + 0.5f, y + 0.5f);
            const float dx = (x + 0.5f - kCentre.x) / kCentre.x, dy = (y + 0.5f - kCentre.y) / kCentre.y;
            const float vignette = Smooth(0.55f, 1.45f, std::sqrt(dx * dx + dy * dy)) * 0.35f;
            col = Shade(col, vignette);
            col.a = 1.f;
            c.Blend(x, y, col);
        }
}

// A patch of ground in the middle with a ragged edge.
Color Clearing(Color ground, Color patch, float x, float y, float radius, uint32_t seed) {
    const float d = Vector2::Distance({x, y}, kCentre);
    const float edge = radius + (ValueNoise(x / 14.f, y / 14.f, seed) - 0.5f) * 18.f;
    return Mix(ground, patch, 1.f - Smooth(edge - 4.f, edge + 4.f, d));
}

struct Scatter {
    Vector2 at;
    float size;
    float pick;
};
Scatter ScatterPoint(int i, uint32_t seed, float margin = 8.f) {
    return {{margin + Hash01(i, 0, seed) * (kW - 2 * margin), margin + Hash01(i, 1, seed) * (kH - 2 * margin)},
            0.6f + Hash01(i, 2, seed) * 0.8f, Hash01(i, 3, seed)};
}
bool InClearing(Vector2 p, float r) { return Vector2::Distance(p, kCentre) < r; }

Sprite Meadow() {
    const WorldPalette& w = World(0);
    Canvas c(kW, kH);
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, 101);
        Color g = Mix(w.groundAlt, w.ground, Smooth(0.3f, 0.7f, n));
        if (std::sin((x + y) / 26.f) > 0.f) g = Shade(g, -0.04f);  // mowing stripes
        return Clearing(g, Mix(w.path, w.ground, 0.15f * n), x, y, 62.f, 102);
    });
    for (int i = 0; i < 90; ++i) {
        const Scatter s = ScatterPoint(i, 103);
        if (InClearing(s.at, 80)) continue;
        const Color blade = Shade(w.ground, s.pick < 0.5f ? 0.25f : -0.2f);
        for (float dx : {-3.f, 0.f, 3.f})
            c.Fill(Capsule(s.at, {s.at.x + dx * 1.6f * s.size, s.at.y - 7.f * s.size}, 1.1f), blade);
    }
    for (int i = 0; i < 40; ++i) {
        const Scatter s = ScatterPoint(i, 104);
        if (InClearing(s.at, 80)) continue;
        const Color petal = s.pick < 0.4f ? kWhite : (s.pick < 0.75f ? w.accent : Color::FromHexRGB(0xff8fb1));
        for (int k = 0; k < 5; ++k)
            c.Fill(Circle({s.at.x + std::cos(k * 1.2566f) * 2.6f, s.at.y + std::sin(k * 1.2566f) * 2.6f}, 1.9f), petal);
        c.Fill(Circle(s.at, 1.4f), w.accent);
    }
    // Stepping stones around the clearing.
    for (int i = 0; i < 10; ++i) {
        const float a = i * 0.6283f + 0.3f;
        const Vector2 p{kCentre.x + std::cos(a) * 72.f, kCentre.y + std::sin(a) * 72.f};
        c.Fill(Ellipse({p.x, p.y + 1.5f}, 7, 4.5f), kShadow);
        c.Fill(Ellipse(p, 7, 4.5f), Paint::Vertical(p.y - 5, Shade(w.path, -0.2f), p.y + 5, Shade(w.path, 0.15f)));
    }
    return MakeSprite("map_world_0", c, kPpu);
}

Sprite Desert() {
    const WorldPalette& w = World(1);
    Canvas c(kW, kH);
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, 201);
        const float dune = std::sin(y / 16.f + n * 5.f + x / 90.f);
        Color g = Mix(w.groundAlt, w.ground, 0.5f + 0.5f * dune);
        g = Shade(g, (Hash01(static_cast<int>(x), static_cast<int>(y), 202) - 0.5f) * 0.06f);  // grain
        return Clearing(g, w.path, x, y, 64.f, 203);
    });
    // Dry cracks across the clearing.
    for (int i = 0; i < 7; ++i) {
        Vector2 p = kCentre;
        float a = i * 0.9f + Hash01(i, 9, 204) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            const Vector2 q{p.x + std::cos(a) * 14.f, p.y + std::sin(a) * 14.f};
            c.Fill(Capsule(p, q, 0.9f), Shade(w.path, 0.3f).WithAlpha(0.7f));
            p = q;
            a += (Hash01(i, k, 205) - 0.5f) * 1.2f;
        }
    }
    for (int i = 0; i < 45; ++i) {
        const Scatter s = ScatterPoint(i, 206);
        if (InClearing(s.at, 70)) continue;
        const float r = 2.f + 3.f * s.size;
        c.Fill(Ellipse({s.at.x, s.at.y + 1.5f}, r, r * 0.6f), kShadow);
        c.Fill(Ellipse(s.at, r, r * 0.65f), Paint::Vertical(s.at.y - r, Shade(w.dark, -0.3f), s.at.y + r, w.dark));
    }
    return MakeSprite("map_world_1", c, kPpu);
}

Sprite Tundra() {
    const WorldPalette& w = World(2);
    Canvas c(kW, kH);
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, 301);
        Color g = Mix(w.groundAlt, w.ground, Smooth(0.35f, 0.65f, n));
        return Clearing(g, Mix(w.path, kWhite, 0.3f), x, y, 60.f, 302);
    });
    for (int i = 0; i < 9; ++i) {
        const Scatter s = ScatterPoint(i, 303, 40.f);
        if (InClearing(s.at, 100)) continue;
        const Shape ice = Ellipse(s.at, 22.f * s.size + 10.f, 12.f * s.size + 6.f);
        c.Fill(ice, Paint::Vertical(s.at.y - 20, Shade(w.accent, -0.55f), s.at.y + 20, Shade(w.accent, -0.25f)));
        c.Stroke(ice, 1.5f, Color(1, 1, 1, 0.8f));
        c.Fill(Capsule({s.at.x - 8, s.at.y - 2}, {s.at.x + 2, s.at.y - 5}, 1.2f), Color(1, 1, 1, 0.9f));
    }
    for (int i = 0; i < 60; ++i) {
        const Scatter s = ScatterPoint(i, 304);
        c.Fill(Star(s.at, 4, 2.5f + s.size * 2.f, 0.7f, -90.f), Color(1, 1, 1, 0.9f));
    }
    c.Stroke(Circle(kCentre, 60), 2.f, Color(1, 1, 1, 0.6f));
    return MakeSprite("map_world_2", c, kPpu);
}

Sprite Volcano() {
    const WorldPalette& w = World(3);
    Canvas c(kW, kH);
    constexpr float cell = 46.f;
    Ground(c, [&](float x, float y) {
        // Cells of rock with glowing seams between them (distance to the nearest two cell points).
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
        float f1 = 1e9f, f2 = 1e9f;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const float px = (cx + i + 0.15f + 0.7f * Hash01(cx + i, cy + j, 401)) * cell;
                const float py = (cy + j + 0.15f + 0.7f * Hash01(cx + i, cy + j, 402)) * cell;
                const float d = (x - px) * (x - px) + (y - py) * (y - py);
                if (d < f1) f2 = f1, f1 = d;
                else if (d < f2) f2 = d;
            }
        f1 = std::sqrt(f1), f2 = std::sqrt(f2);
        const float seam = f2 - f1;
        const float n = Fbm(x, y, 403);
        Color g = Mix(w.groundAlt, w.ground, n);
        g = Shade(g, f1 / cell * 0.25f);
        const float glow = 1.f - Smooth(0.f, 7.f, seam);
        g = Mix(g, w.accent, glow * 0.55f);
        g = Mix(g, w.propDark, (1.f - Smooth(0.f, 1.6f, seam)) * 0.9f);
        return Clearing(g, w.path, x, y, 58.f, 404);
    });
    c.Stroke(Circle(kCentre, 58), 3.f, w.dark.WithAlpha(0.6f));
    for (int i = 0; i < 40; ++i) {
        const Scatter s = ScatterPoint(i, 405);
        c.Fill(Circle(s.at, 1.f + s.size * 1.5f), Color(1.f, 0.75f, 0.3f, 0.9f * s.pick + 0.1f));
    }
    return MakeSprite("map_world_3", c, kPpu);
}

Sprite Void() {
    const WorldPalette& w = World(4);
    Canvas c(kW, kH);
    constexpr float cell = 40.f;
    Ground(c, [&](float x, float y) {
        // Floating floor tiles with glowing gaps; some tiles are missing and show the starfield.
        const int tx = static_cast<int>(std::floor(x / cell)), ty = static_cast<int>(std::floor(y / cell));
        const float lx = x - (tx + 0.5f) * cell, ly = y - (ty + 0.5f) * cell;
        const float half = cell * 0.5f - 3.f, r = 6.f;
        const float qx = std::fabs(lx) - half + r, qy = std::fabs(ly) - half + r;
        const float ox = std::fmax(qx, 0.f), oy = std::fmax(qy, 0.f);
        const float sd = std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.f) - r;
        const float pick = Hash01(tx, ty, 501);
        const bool hole = pick < 0.12f && Vector2::Distance({x, y}, kCentre) > 90.f;
        Color space = Mix(w.dark, Shade(w.propDark, 0.7f), ValueNoise(x / 60.f, y / 60.f, 502) * 0.5f);
        if (Hash01(static_cast<int>(x), static_cast<int>(y), 503) > 0.996f) space = kWhite;
        if (hole) return space;
        Color tile = Mix(w.groundAlt, w.ground, pick);
        tile = Shade(tile, (ly / cell) * 0.25f);
        const float gap = Smooth(-1.f, 1.f, sd);
        const Color seam = Mix(space, w.accent, 0.35f * (1.f - Smooth(0.f, 4.f, sd)));
        return Mix(tile, seam, gap);
    });
    c.Fill(Circle(kCentre, 62), Paint::Radial(kCentre, 62, Shade(w.path, -0.15f), w.path));
    c.Stroke(Circle(kCentre, 62), 3.f, w.accent);
    c.Stroke(Circle(kCentre, 48), 1.5f, w.accent.WithAlpha(0.5f));
    for (int i = 0; i < 6; ++i)
        c.Fill(RegularPolygon({kCentre.x + std::cos(i * 1.0472f) * 55.f, kCentre.y + std::sin(i * 1.0472f) * 55.f}, 4, 4,
                              0.f),
               w.propDark);
    return MakeSprite("map_world_4", c, kPpu);
}

}  // namespace

void RegisterMapArt(SpriteLibrary& lib) {
    // One backdrop is shown at a time: each is drawn when its world is, never ahead.
    lib.RegisterOnDemand("map_world_0", Meadow);
    lib.RegisterOnDemand("map_world_1", Desert);
    lib.RegisterOnDemand("map_world_2", Tundra);
    lib.RegisterOnDemand("map_world_3", Volcano);
    lib.RegisterOnDemand("map_world_4", Void);
}

}  // namespace game::art
