// Map backdrops, one per look: 360 x 420 pixels at 50 a unit (7.2 x 8.4 world units), each painted
// as its theme in its own palette, with a clearing in the middle for the turret and a soft
// vignette. The battle shows mirrored copies above and below a backdrop, so its patterns run on
// over the top and bottom edges.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

// The painters share this pixel size and work straight in pixels, with y growing downwards:
// shadows are drawn at a larger y and grass blades grow towards a smaller one.
constexpr int kW = 360;
constexpr int kH = 420;
constexpr float kPpu = 50.f;
// Works out as (180, 210), a corner between four pixels. Pixels are sampled at their middles, so
// no sample falls exactly on the centre.
const Vector2 kCentre{kW / 2.f, kH / 2.f};

// Eases from 0 at e0 to 1 at e1 with a flat start and end, and holds those values outside the
// range. The edges must differ, as their difference is the divisor. Smooth(0.3, 0.7, 0.4) has t =
// 0.25 and gives about 0.16.
float Smooth(float e0, float e1, float x) {
    const float t = std::fmin(1.f, std::fmax(0.f, (x - e0) / (e1 - e0)));
    return t * t * (3.f - 2.f * t);
}

// Sums three layers of noise, from broad to fine. The weights add up to 1, so the result keeps to
// the range of ValueNoise and thresholds can be compared with it directly. It uses up seed, seed +
// 1 and seed + 2.
float Fbm(float x, float y, uint32_t seed) {
    return 0.55f * ValueNoise(x / 48.f, y / 48.f, seed) + 0.3f * ValueNoise(x / 17.f, y / 17.f, seed + 1) +
           0.15f * ValueNoise(x / 6.f, y / 6.f, seed + 2);
}

// Broad, smooth noise for where water stands: large pools with a slightly wavering edge.
float Lowland(float x, float y, uint32_t seed) {
    // The weights again add up to 1, but the finest layer has just 0.06, so a threshold on this
    // value cuts out whole pools and not speckles.
    return 0.62f * ValueNoise(x / 80.f, y / 80.f, seed) + 0.32f * ValueNoise(x / 32.f, y / 32.f, seed + 1) +
           0.06f * ValueNoise(x / 7.f, y / 7.f, seed + 2);
}

// Fills every pixel from `colour(x, y)`, then darkens the edges.
template <class F>
void Ground(Canvas& c, F&& colour) {
    // The colour function must work from its coordinates alone; it is called once per pixel, row
    // by row.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Adding a half samples the middle of the pixel. Painters that need the pixel's own
            // number get it back by casting to int: 12.5 gives 12.
            Color col = colour(x + 0.5f, y + 0.5f);
            // Scaled by the half size in both directions, so the sides lie near 1 and the corners
            // near 1.41, and the vignette is an ellipse that fits the canvas.
            const float dx = (x + 0.5f - kCentre.x) / kCentre.x, dy = (y + 0.5f - kCentre.y) / kCentre.y;
            // The middle of a side, at distance 1, is halfway through the ramp and darkens by
            // about 0.175. The corners get nearly the full 0.35.
            const float vignette = Smooth(0.55f, 1.45f, std::sqrt(dx * dx + dy * dy)) * 0.35f;
            // A positive amount darkens in Shade and a negative one lightens, which holds for the
            // calls in the painters too.
            col = Shade(col, vignette);
            // Forces the ground opaque whatever alpha the mixing left, so nothing shows through
            // the finished backdrop.
            col.a = 1.f;
            c.Blend(x, y, col);
        }
}

// A patch of ground in the middle with a ragged edge.
Color Clearing(Color ground, Color patch, float x, float y, float radius, uint32_t seed) {
    // Returns the patch inside the radius and the ground outside it, with a blend 8 pixels wide
    // between them.
    const float d = Vector2::Distance({x, y}, kCentre);
    // Noise moves the edge in or out by place. With a radius of 62 and noise of 0.75 the edge lies
    // at 66.5, so the patch is whole up to 62.5 and gone by 70.5.
    const float edge = radius + (ValueNoise(x / 14.f, y / 14.f, seed) - 0.5f) * 18.f;
    return Mix(ground, patch, 1.f - Smooth(edge - 4.f, edge + 4.f, d));
}

// One random placement. The size is a scale from 0.6 to 1.4 around 1, and pick, from 0 to 1, is
// left to the painter for choices such as colour, kind or angle.
struct Scatter {
    Vector2 at;
    float size;
    float pick;
};
// Depends on nothing but its arguments, so a backdrop comes out the same each time it is drawn.
// Painters give each kind of detail another seed, or the details would land on the same points.
// The default margin keeps x within 8 to 352 and y within 8 to 412.
Scatter ScatterPoint(int i, uint32_t seed, float margin = 8.f) {
    return {{margin + Hash01(i, 0, seed) * (kW - 2 * margin), margin + Hash01(i, 1, seed) * (kH - 2 * margin)},
            0.6f + Hash01(i, 2, seed) * 0.8f, Hash01(i, 3, seed)};
}
// Tests one point, not the outline of a motif. Callers therefore pass a radius somewhat larger
// than the clearing to leave room for the motif's reach.
bool InClearing(Vector2 p, float r) { return Vector2::Distance(p, kCentre) < r; }

// Fades to the same colour at zero alpha, so just the opacity changes towards the rim and the hue
// stays put.
void Glow(Canvas& c, Vector2 at, float r, Color colour) {
    c.Fill(Circle(at, r), Paint::Radial(at, r, colour, colour.WithAlpha(0.f)));
}

// Flat stones in a ring around the clearing.
void SteppingStones(Canvas& c, float radius, int count, Color stone) {
    // With a count of 0 the loop never runs, so the division by the count inside it is not
    // reached.
    for (int i = 0; i < count; ++i) {
        // Spreads the stones evenly and turns the ring by 0.3 radians. Ten stones stand 36 degrees
        // apart.
        const float a = i * 2.f * Mathf::PI / static_cast<float>(count) + 0.3f;
        const Vector2 p{kCentre.x + std::cos(a) * radius, kCentre.y + std::sin(a) * radius};
        // The shadow goes down first and a little lower, so the stone covers all of it but a rim
        // at the bottom.
        c.Fill(Ellipse({p.x, p.y + 1.5f}, 7, 4.5f), kShadow);
        c.Fill(Ellipse(p, 7, 4.5f), Paint::Vertical(p.y - 5, Shade(stone, -0.2f), p.y + 5, Shade(stone, 0.15f)));
    }
}

// Grass with mowing stripes, blades and flowers (fallen leaves in autumn, fireflies at night), and
// stepping stones around the clearing.
void Meadow(Canvas& c, const WorldPalette& w, uint32_t seed) {
    // Paint order matters from here on: ground, tufts, flowers or leaves, stones, and fireflies on
    // top.
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 101);
        Color g = Mix(w.groundAlt, w.ground, Smooth(0.3f, 0.7f, n));
        // The sign of the sine depends on x + y, which gives diagonal bands. It flips each time x
        // + y grows by about 82, so a band is about 58 pixels wide.
        if (std::sin((x + y) / 26.f) > 0.f) g = Shade(g, -0.04f);  // mowing stripes
        // The clearing keeps a trace of grass colour that follows the same noise, so it is not one
        // flat tone.
        return Clearing(g, Mix(w.path, w.ground, 0.15f * n), x, y, 62.f, seed + 102);
    });
    for (int i = 0; i < 90; ++i) {
        const Scatter s = ScatterPoint(i, seed + 103);
        // The stepping stones sit at radius 72 and reach out to 79, so roots outside 80 stay clear
        // of them.
        if (InClearing(s.at, 80)) continue;
        const Color blade = Shade(w.ground, s.pick < 0.5f ? 0.25f : -0.2f);
        // Three blades fan out from one root. At size 1 the outer tips lean 4.8 pixels to the side
        // and stand 7 pixels up.
        for (float dx : {-3.f, 0.f, 3.f})
            c.Fill(Capsule(s.at, {s.at.x + dx * 1.6f * s.size, s.at.y - 7.f * s.size}, 1.1f), blade);
    }
    for (int i = 0; i < 40; ++i) {
        const Scatter s = ScatterPoint(i, seed + 104);
        if (InClearing(s.at, 80)) continue;
        // In this palette a point becomes a small drift of leaves in place of a flower, and the
        // continue below skips the petals.
        if (w.variant == 1) {
            for (int k = 0; k < 3; ++k) {
                // Separate seeds for the two offsets and for pick keep them independent. A leaf
                // lands up to 7 pixels sideways and 5 pixels up or down from its point.
                const Vector2 p{s.at.x + (Hash01(i, k, seed + 105) - 0.5f) * 14.f,
                                s.at.y + (Hash01(i, k, seed + 106) - 0.5f) * 10.f};
                const float pick = Hash01(i, k, seed + 107);
                // The same pick sets the colour here and the angle below, so the accent leaves,
                // under 0.35, are turned by less than 126 degrees.
                const Color leaf = pick < 0.35f ? w.accent : (pick < 0.7f ? w.prop : kGold);
                c.Fill(Rotate(Ellipse(p, 4.2f, 2.f), p, pick * 360.f), Shade(leaf, 0.1f));
                // The rib takes the same turn about the same point as its leaf, which keeps it
                // along the leaf's length.
                c.Fill(Rotate(Capsule({p.x - 3.f, p.y}, {p.x + 3.f, p.y}, 0.4f), p, pick * 360.f), Shade(leaf, 0.4f));
            }
            continue;
        }
        const Color petal = w.variant == 2
                                ? (s.pick < 0.5f ? Color::FromHexRGB(0xcfe6ff) : Color::FromHexRGB(0x9fc2ff))
                                : (s.pick < 0.4f ? kWhite : (s.pick < 0.75f ? w.accent : Color::FromHexRGB(0xff8fb1)));
        // 1.2566 radians is a fifth of a turn, so five petals close the ring around the heart
        // drawn after them.
        for (int k = 0; k < 5; ++k)
            c.Fill(Circle({s.at.x + std::cos(k * 1.2566f) * 2.6f, s.at.y + std::sin(k * 1.2566f) * 2.6f}, 1.9f), petal);
        c.Fill(Circle(s.at, 1.4f), w.accent);
    }
    SteppingStones(c, 72.f, 10, w.path);
    if (w.variant == 2) {
        // Drawn last so that the glow falls over grass and stones. The limit of 70 is smaller than
        // the 80 used for plants, so fireflies may hover above the stones.
        for (int i = 0; i < 28; ++i) {
            const Scatter s = ScatterPoint(i, seed + 108);
            if (InClearing(s.at, 70)) continue;
            Glow(c, s.at, 5.f + 4.f * s.size, w.accent.WithAlpha(0.45f));
            c.Fill(Circle(s.at, 1.4f), Shade(w.accent, -0.5f));
        }
    }
}

// Dunes with grain, dry cracks across the clearing and scattered stones (glints of moonlight at
// night).
void Desert(Canvas& c, const WorldPalette& w, uint32_t seed) {
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 201);
        // The y term alone repeats about every 100 pixels; the noise bends the dunes and the x
        // term tilts them slightly.
        const float dune = std::sin(y / 16.f + n * 5.f + x / 90.f);
        // Turns the sine's -1 to 1 into a mixing share of 0 to 1.
        Color g = Mix(w.groundAlt, w.ground, 0.5f + 0.5f * dune);
        // The casts give one hash per pixel, which makes fine grain of at most 0.03 lighter or
        // darker.
        g = Shade(g, (Hash01(static_cast<int>(x), static_cast<int>(y), seed + 202) - 0.5f) * 0.06f);  // grain
        return Clearing(g, w.path, x, y, 64.f, seed + 203);
    });
    // Seven cracks, 0.9 radians apart, cover about one full turn from the centre.
    for (int i = 0; i < 7; ++i) {
        Vector2 p = kCentre;
        float a = i * 0.9f + Hash01(i, 9, seed + 204) * 0.5f;
        // Four steps of 14 pixels reach at most 56 from the centre, short of the clearing's
        // nominal radius of 64.
        for (int k = 0; k < 4; ++k) {
            const Vector2 q{p.x + std::cos(a) * 14.f, p.y + std::sin(a) * 14.f};
            c.Fill(Capsule(p, q, 0.9f), Shade(w.path, 0.3f).WithAlpha(0.7f));
            p = q;
            // The heading drifts by up to 0.6 radians a step, so a crack wanders but does not
            // double back at once.
            a += (Hash01(i, k, seed + 205) - 0.5f) * 1.2f;
        }
    }
    for (int i = 0; i < 45; ++i) {
        const Scatter s = ScatterPoint(i, seed + 206);
        if (InClearing(s.at, 70)) continue;
        const float r = 2.f + 3.f * s.size;
        c.Fill(Ellipse({s.at.x, s.at.y + 1.5f}, r, r * 0.6f), kShadow);
        c.Fill(Ellipse(s.at, r, r * 0.65f), Paint::Vertical(s.at.y - r, Shade(w.dark, -0.3f), s.at.y + r, w.dark));
    }
    if (w.variant == 2) {
        // Glints skip the clearing test, so moonlight sparkles on the open middle as well.
        for (int i = 0; i < 50; ++i) {
            const Scatter s = ScatterPoint(i, seed + 207);
            c.Fill(Star(s.at, 4, 1.5f + s.size * 1.5f, 0.5f, -90.f), w.accent.WithAlpha(0.5f + 0.4f * s.pick));
        }
    }
}

// Snow with ice floes and snowflakes (cracked ice on a glacier, wind-driven snow in a blizzard).
void Tundra(Canvas& c, const WorldPalette& w, uint32_t seed) {
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 301);
        Color g = Mix(w.groundAlt, w.ground, Smooth(0.35f, 0.65f, n));
        return Clearing(g, Mix(w.path, kWhite, 0.3f), x, y, 60.f, seed + 302);
    });
    // A floe's half width reaches 40.8 at the largest size. The margin of 40 therefore keeps floes
    // almost wholly on the canvas, and the limit of 100 keeps them about clear of the middle at
    // radius 60.
    for (int i = 0; i < 9; ++i) {
        const Scatter s = ScatterPoint(i, seed + 303, 40.f);
        if (InClearing(s.at, 100)) continue;
        // Kept as one shape so that the fill and the white rim follow the same outline.
        const Shape ice = Ellipse(s.at, 22.f * s.size + 10.f, 12.f * s.size + 6.f);
        c.Fill(ice, Paint::Vertical(s.at.y - 20, Shade(w.accent, -0.55f), s.at.y + 20, Shade(w.accent, -0.25f)));
        c.Stroke(ice, 1.5f, Color(1, 1, 1, 0.8f));
        c.Fill(Capsule({s.at.x - 8, s.at.y - 2}, {s.at.x + 2, s.at.y - 5}, 1.2f), Color(1, 1, 1, 0.9f));
    }
    if (w.variant == 1) {
        // Cracks running through the ice, out from the clearing.
        for (int i = 0; i < 9; ++i) {
            // Nine cracks at steps of 0.7 radians go once around, each with a little jitter.
            float a = i * 0.7f + Hash01(i, 1, seed + 305) * 0.6f;
            // Starts just beyond the clearing's nominal radius of 60, so the cracks seem to spread
            // from its rim.
            Vector2 p{kCentre.x + std::cos(a) * 64.f, kCentre.y + std::sin(a) * 64.f};
            for (int k = 0; k < 9; ++k) {
                const Vector2 q{p.x + std::cos(a) * 16.f, p.y + std::sin(a) * 16.f};
                c.Fill(Capsule(p, q, 1.1f), Shade(w.dark, -0.2f).WithAlpha(0.55f));
                // A thin white line set beside the dark one gives the crack a lit lip and makes it
                // read as depth.
                c.Fill(Capsule({p.x + 1.5f, p.y + 1.f}, {q.x + 1.5f, q.y + 1.f}, 0.6f), Color(1, 1, 1, 0.6f));
                // The next piece starts where this one ends. Without this step the pieces would
                // all begin at the same point.
                p = q;
                a += (Hash01(i, k, seed + 306) - 0.5f) * 0.9f;
            }
        }
    }
    if (w.variant == 2) {
        // The streaks share one slope, 26 across to 9 down, and differ in length and strength, so
        // the snow is driven one way. They cross the clearing too.
        for (int i = 0; i < 70; ++i) {
            const Scatter s = ScatterPoint(i, seed + 307);
            const Vector2 to{s.at.x + 26.f * s.size, s.at.y + 9.f * s.size};
            c.Fill(Capsule(s.at, to, 0.9f + 0.5f * s.pick), Color(1, 1, 1, 0.25f + 0.2f * s.pick));
        }
    }
    // Clear ice gets few flakes and the blizzard the most. They are not held out of the clearing.
    const int flakes = w.variant == 1 ? 24 : (w.variant == 2 ? 110 : 60);
    for (int i = 0; i < flakes; ++i) {
        const Scatter s = ScatterPoint(i, seed + 304);
        c.Fill(Star(s.at, 4, 2.5f + s.size * 2.f, 0.7f, -90.f), Color(1, 1, 1, 0.9f));
    }
    c.Stroke(Circle(kCentre, 60), 2.f, Color(1, 1, 1, 0.6f));
}

// Cells of rock with glowing seams between them, and embers.
void Volcano(Canvas& c, const WorldPalette& w, uint32_t seed) {
    constexpr float cell = 46.f;
    // Cellular noise: each square cell holds one point, and the rocks are the areas nearest to
    // each point.
    Ground(c, [&](float x, float y) {
        // The distance to the nearest two cell points.
        const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
        // Both start far above any real distance, so the first two points tested always replace
        // them.
        float f1 = 1e9f, f2 = 1e9f;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                // The hash uses the neighbour's own cell numbers, so pixels on both sides of a
                // cell border agree on where its point is. The point stays within 0.15 to 0.85 of
                // its cell, which keeps two points from falling together.
                const float px = (cx + i + 0.15f + 0.7f * Hash01(cx + i, cy + j, seed + 401)) * cell;
                const float py = (cy + j + 0.15f + 0.7f * Hash01(cx + i, cy + j, seed + 402)) * cell;
                // Squared distances sort in the same order as real ones, so the roots can wait
                // until the two nearest are known.
                const float d = (x - px) * (x - px) + (y - py) * (y - py);
                // The old nearest has to move to second place before it is overwritten. In the
                // other order both would be equal and the whole ground would count as seam.
                if (d < f1) f2 = f1, f1 = d;
                else if (d < f2) f2 = d;
            }
        f1 = std::sqrt(f1), f2 = std::sqrt(f2);
        // Zero where two points are equally near, growing towards the inside of a rock, so it
        // serves as a measure of distance from the seam.
        const float seam = f2 - f1;
        const float n = Fbm(x, y, seed + 403);
        Color g = Mix(w.groundAlt, w.ground, n);
        // Rocks darken away from their point, which rounds them.
        g = Shade(g, f1 / cell * 0.25f);
        // The wide glow comes first and the narrow hot core after it, on top. At a seam value of
        // 3.5 the glow is 0.5, which mixes in 27.5 percent accent, while the core has ended at
        // 1.6.
        const float glow = 1.f - Smooth(0.f, 7.f, seam);
        g = Mix(g, w.accent, glow * 0.55f);
        g = Mix(g, w.propDark, (1.f - Smooth(0.f, 1.6f, seam)) * 0.9f);
        return Clearing(g, w.path, x, y, 58.f, seed + 404);
    });
    c.Stroke(Circle(kCentre, 58), 3.f, w.dark.WithAlpha(0.6f));
    const Color ember = Mix(Color(1.f, 0.75f, 0.3f), w.propDark, 0.5f);
    const int embers = w.variant == 2 ? 80 : 40;
    // Embers drift over the clearing too, and pick sets their strength from 0.1 to 1.
    for (int i = 0; i < embers; ++i) {
        const Scatter s = ScatterPoint(i, seed + 405);
        c.Fill(Circle(s.at, 1.f + s.size * 1.5f), ember.WithAlpha(0.9f * s.pick + 0.1f));
    }
}

// Floating floor tiles with glowing gaps over a starfield; some tiles are missing.
void Void(Canvas& c, const WorldPalette& w, uint32_t seed) {
    constexpr float cell = 40.f;
    Ground(c, [&](float x, float y) {
        const int tx = static_cast<int>(std::floor(x / cell)), ty = static_cast<int>(std::floor(y / cell));
        // Measured from the middle of the tile, so both run from -20 to 20.
        const float lx = x - (tx + 0.5f) * cell, ly = y - (ty + 0.5f) * cell;
        // Each tile stops 3 pixels short of its cell, which leaves gaps of 6 pixels between
        // neighbours.
        const float half = cell * 0.5f - 3.f, r = 6.f;
        const float qx = std::fabs(lx) - half + r, qy = std::fabs(ly) - half + r;
        const float ox = std::fmax(qx, 0.f), oy = std::fmax(qy, 0.f);
        // Signed distance to a rounded square, negative inside. The middle of a tile gives -17 and
        // the middle of a cell's side gives 3. The two earlier lines move the corner radius
        // inwards so that it can be taken off here.
        const float sd = std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.f) - r;
        // One value per tile decides both whether it is missing and how it is tinted, so all its
        // pixels agree.
        const float pick = Hash01(tx, ty, seed + 501);
        // No pixel within 90 of the centre counts as a hole, so the pad of radius 62 has floor
        // around it.
        const bool hole = pick < 0.12f && Vector2::Distance({x, y}, kCentre) > 90.f;
        Color space = Mix(w.dark, Shade(w.propDark, 0.7f), ValueNoise(x / 60.f, y / 60.f, seed + 502) * 0.5f);
        // One hash per pixel; about one in 250 passes and becomes a star, seen where no tile
        // covers it.
        if (Hash01(static_cast<int>(x), static_cast<int>(y), seed + 503) > 0.996f) space = kWhite;
        // Leaves before the gap colour is mixed, so a missing tile shows plain space without a
        // glowing outline.
        if (hole) return space;
        Color tile = Mix(w.groundAlt, w.ground, pick);
        tile = Shade(tile, (ly / cell) * 0.25f);
        // Crosses from tile to gap over 2 pixels, which smooths the edge.
        const float gap = Smooth(-1.f, 1.f, sd);
        // The glow is strongest at the tile's edge and dies out 4 pixels away, so the gap stays
        // darker in its middle.
        const Color seam = Mix(space, w.accent, 0.35f * (1.f - Smooth(0.f, 4.f, sd)));
        return Mix(tile, seam, gap);
    });
    // Painted over the tiles, so the pad hides whatever the grid put underneath.
    c.Fill(Circle(kCentre, 62), Paint::Radial(kCentre, 62, Shade(w.path, -0.15f), w.path));
    c.Stroke(Circle(kCentre, 62), 3.f, w.accent);
    c.Stroke(Circle(kCentre, 48), 1.5f, w.accent.WithAlpha(0.5f));
    // 1.0472 radians is a sixth of a turn. At radius 55 the marks sit between the rings at 48 and
    // 62.
    for (int i = 0; i < 6; ++i)
        c.Fill(RegularPolygon({kCentre.x + std::cos(i * 1.0472f) * 55.f, kCentre.y + std::sin(i * 1.0472f) * 55.f}, 4, 4,
                              0.f),
               w.propDark);
}

// Boggy ground with pools of dark water, lily pads and tufts of rushes on the banks (bubbles in
// the mire, a drifting fog over the fen).
void Swamp(Canvas& c, const WorldPalette& w, uint32_t seed) {
    // How low the ground lies: water stands above 0.55; the clearing is kept dry.
    const auto water = [&](float x, float y) {
        const float d = Vector2::Distance({x, y}, kCentre);
        // Lowers the value by 0.25 up to 70 pixels from the centre and fades the drop out by 140.
        // A height of 0.7 at the centre becomes 0.45 and stays dry. The plants below ask the same
        // function, so they agree with the painted pools.
        return Lowland(x, y, seed + 602) - 0.25f * (1.f - Smooth(70.f, 140.f, d));
    };
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 601);
        Color g = Mix(w.groundAlt, w.ground, Smooth(0.3f, 0.7f, n));
        const float m = water(x, y);
        g = Mix(g, Mix(w.path, w.groundAlt, 0.5f), Smooth(0.47f, 0.54f, m) * 0.85f);  // muddy banks
        // Deeper water, with a higher m, turns to the plain dark tone; the shallows keep some
        // plant colour.
        Color pool = Mix(Mix(w.dark, w.prop, 0.3f), w.dark, Smooth(0.56f, 0.66f, m));
        // Only the crests of the sine pass 0.75, which leaves thin pale ripples. The noise bends
        // them.
        pool = Mix(pool, Shade(w.dark, -0.3f), 0.35f * Smooth(0.75f, 1.f, std::sin((x * 0.25f + y) / 5.f + n * 6.f)));
        // Peaks at m = 0.565 and is gone 0.012 to either side, so it traces a fine light line
        // along the shore.
        pool = Mix(pool, Shade(pool, -0.45f), 1.f - Smooth(0.f, 0.012f, std::fabs(m - 0.565f)));  // the wet rim
        g = Mix(g, Shade(w.dark, 0.3f), Smooth(0.535f, 0.55f, m) * 0.6f);
        // Laid after the mud and the damp edge so that the pool covers them.
        g = Mix(g, pool, Smooth(0.55f, 0.56f, m));
        return Clearing(g, w.path, x, y, 60.f, seed + 603);
    });
    // Each point asks what lies under it: open water may carry a pad, a bank grows rushes, and
    // other points may stay bare.
    for (int i = 0; i < 150; ++i) {
        const Scatter s = ScatterPoint(i, seed + 604);
        if (InClearing(s.at, 75)) continue;
        const float m = water(s.at.x, s.at.y);
        if (m > 0.59f && s.pick < 0.5f) {
            const float r = 4.5f + 4.5f * s.size;
            // Pads have pick below 0.5, so times 720 still turns the notch through a full circle.
            const float a = s.pick * 720.f;
            // A disc less a wedge from its centre. The wedge runs to 1.4 times the radius so that
            // it cuts right through the rim, leaving a notch of about 36 degrees.
            const Shape pad = Subtract(Circle(s.at, r), Rotate(Polygon({s.at, {s.at.x + r * 1.4f, s.at.y - r * 0.45f},
                                                                        {s.at.x + r * 1.4f, s.at.y + r * 0.45f}}),
                                                               s.at, a));
            c.Fill(Offset(pad, {0, 1.5f}), kShadow);
            c.Fill(pad, Paint::Vertical(s.at.y - r, Shade(w.prop, -0.25f), s.at.y + r, Shade(w.prop, 0.1f)));
            c.Stroke(pad, 1.f, Shade(w.prop, 0.35f));
            // Pads cover picks up to 0.5, so about 28 percent of them bear a flower.
            if (s.pick < 0.14f) {
                c.Fill(Star(s.at, 5, 3.6f, 1.5f, a), w.accent);
                c.Fill(Circle(s.at, 1.2f), kGold);
            }
        } else if (m > 0.45f && m < 0.545f) {
            const Color blade = Shade(w.prop, s.pick < 0.5f ? 0.2f : -0.1f);
            for (float dx : {-2.f, 0.f, 2.f})
                c.Fill(Capsule(s.at, {s.at.x + dx * 1.8f * s.size, s.at.y - 9.f * s.size}, 1.f), blade);
        } else if (w.variant == 1 && m > 0.58f) {
            // Reached for water that did not take a pad, so bubbles do not rise through one.
            c.Stroke(Circle(s.at, 1.5f + 2.f * s.size), 1.f, w.accent.WithAlpha(0.7f));
        }
    }
    SteppingStones(c, 70.f, 9, Shade(w.path, 0.15f));
    if (w.variant == 2) {
        // A last pass over the finished picture, so the fog veils pads and stones too. Scaling x
        // by just 0.5 draws the wisps out sideways, and they never mix in more than 16 percent.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float fog = Smooth(0.5f, 0.8f, Fbm(x * 0.5f + 0.5f, y * 0.9f + 0.5f, seed + 605));
                c.Blend(x, y, w.accent, fog * 0.16f);
            }
    }
}

// Sand with wind ripples, tide pools and channels edged with foam, shells and starfish.
void Coast(Canvas& c, const WorldPalette& w, uint32_t seed) {
    // Above 0.56 the sea stands in the low sand; none reaches the clearing.
    const auto water = [&](float x, float y) {
        const float d = Vector2::Distance({x, y}, kCentre);
        // The same lowering as a dry middle needs elsewhere, here 0.28 up to 75 pixels and faded
        // out by 150.
        return Lowland(x, y, seed + 702) - 0.28f * (1.f - Smooth(75.f, 150.f, d));
    };
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 701);
        const float ripple = std::sin((x * 0.35f + y) / 6.f + n * 8.f);
        // Keeps the share between 0.2 and 1, so the troughs never reach the full darker sand.
        Color g = Mix(w.groundAlt, w.ground, 0.6f + 0.4f * ripple);
        g = Shade(g, (Hash01(static_cast<int>(x), static_cast<int>(y), seed + 703) - 0.5f) * 0.05f);
        const float m = water(x, y);
        g = Mix(g, Shade(w.ground, 0.16f), Smooth(0.5f, 0.55f, m));  // wet sand
        Color sea = Mix(w.accent, w.dark, Smooth(0.57f, 0.72f, m));
        // Swell: bands of lighter water parallel to the shore.
        sea = Mix(sea, Shade(sea, -0.25f), 0.5f * Smooth(0.85f, 1.f, std::sin(m * 90.f + n * 3.f)));
        // Shared by the foam and the sea, so one ends exactly as the other takes over.
        const float shore = Smooth(0.556f, 0.566f, m);
        // The product rises from 0.546, peaks at 0.556 and is gone by 0.566, which leaves a narrow
        // line of foam.
        g = Mix(g, kWhite, Smooth(0.546f, 0.556f, m) * (1.f - shore) * 0.9f);  // foam where it meets the sand
        g = Mix(g, sea, shore);
        return Clearing(g, w.path, x, y, 62.f, seed + 704);
    });
    for (int i = 0; i < 40; ++i) {
        const Scatter s = ScatterPoint(i, seed + 705);
        // Stops at 0.52, below the foam, so shells and starfish lie on sand and not in the water.
        if (InClearing(s.at, 72) || water(s.at.x, s.at.y) > 0.52f) continue;
        if (s.pick < 0.3f) {
            // Starfish have pick below 0.3, so they are turned by up to 90 degrees.
            const Shape star = Star(s.at, 5, 5.f * s.size + 2.f, 2.f * s.size + 1.f, s.pick * 300.f);
            c.Fill(Offset(star, {0, 1.2f}), kShadow);
            c.Fill(star, Mix(kOrange, w.accent, 0.2f));
        } else {
            const float r = 1.5f + 2.f * s.size;
            c.Fill(Ellipse({s.at.x, s.at.y + 0.8f}, r, r * 0.7f), kShadow);
            c.Fill(Ellipse(s.at, r, r * 0.7f), Mix(kWhite, w.path, 0.4f));
        }
    }
    // Fourteen even steps close a ring at radius 66, just past the clearing's nominal 62.
    for (int i = 0; i < 14; ++i) {
        const float a = i * 2.f * Mathf::PI / 14.f;
        const Vector2 p{kCentre.x + std::cos(a) * 66.f, kCentre.y + std::sin(a) * 66.f};
        c.Fill(Circle(p, 2.4f), Mix(kWhite, w.path, 0.3f));
    }
}

// Flagstones in rows with moss in their joints and a few missing, around a round mosaic (vines
// in the jungle, a ghostly light in the joints of the crypt).
void Ruins(Canvas& c, const WorldPalette& w, uint32_t seed) {
    constexpr float kRow = 30.f, kStone = 44.f;
    constexpr float kMosaic = 66.f;
    // A lower start lets more of the noise count as moss, so the jungle is greener.
    const float mossFrom = w.variant == 1 ? 0.42f : 0.56f;
    Ground(c, [&](float x, float y) {
        const int row = static_cast<int>(std::floor(y / kRow));
        // Each row slides by an amount of its own, so upright joints do not line up from row to
        // row.
        const float shift = Hash01(row, 0, seed + 801) * kStone;
        const int col = static_cast<int>(std::floor((x + shift) / kStone));
        const float lx = x + shift - (col + 0.5f) * kStone, ly = y - (row + 0.5f) * kRow;
        // Distance to the nearest side of the stone, used for the joints and, further down, for
        // the moss.
        const float edge = std::fmin(kStone / 2 - std::fabs(lx), kRow / 2 - std::fabs(ly));
        const float pick = Hash01(col, row, seed + 802);
        const float n = Fbm(x, y, seed + 803);
        const float d = Vector2::Distance({x, y}, kCentre);
        Color stone = Mix(w.groundAlt, w.ground, 0.3f + 0.7f * pick);
        stone = Shade(stone, (n - 0.5f) * 0.3f + ly / kRow * 0.16f);
        float joint = 1.f - Smooth(0.8f, 2.4f, edge);
        // One stone in about fourteen is gone, but none near the mosaic. The joint is weakened so
        // the bare earth keeps a faint outline.
        if (pick < 0.07f && d > 100.f) {
            stone = Mix(Shade(w.propDark, 0.45f), Shade(w.groundAlt, 0.5f), n);  // a stone gone: earth
            joint *= 0.3f;
        }
        // Overwrites both stone and joint, so the flagstones end here. The extra 4 pixels hold the
        // mosaic's dark rim.
        if (d < kMosaic + 4.f) {
            // The mosaic: a disc and two rings of stones cut by radial joints.
            const float angle = std::atan2(y - kCentre.y, x - kCentre.x) + Mathf::PI;
            const int segments = d < 22.f ? 1 : (d < 44.f ? 8 : 14);
            const float arc = 2.f * Mathf::PI / static_cast<float>(segments);
            const float along = std::fmod(angle, arc);
            // Multiplying by d turns an angle into pixels, so joints are equally wide near and far
            // from the centre: 0.1 radians at d = 30 is 3 pixels. The value 99 means the middle
            // disc has no radial joint.
            const float radial = segments == 1 ? 99.f : std::fmin(along, arc - along) * d;
            const float ring = std::fmin(std::fmin(std::fabs(d - 22.f), std::fabs(d - 44.f)), std::fabs(d - kMosaic));
            const int piece = static_cast<int>(angle / arc) + segments;
            // The segment count goes into the hash as well, so the two rings do not repeat each
            // other's shades.
            stone = Mix(w.path, Shade(w.path, 0.15f), Hash01(piece, segments, seed + 804));
            if (d < 22.f) stone = Mix(stone, w.accent, 0.6f * (1.f - Smooth(10.f, 20.f, d)));
            if (d > 36.f && d < 42.f) stone = Mix(stone, w.accent, 0.7f);
            stone = Shade(stone, (n - 0.5f) * 0.2f);
            joint = 1.f - Smooth(0.8f, 2.f, std::fmin(radial, ring));
            // Past the mosaic the rim fades out over 4 pixels; the larger value wins so that it
            // does not cut into the ring joint.
            if (d > kMosaic) joint = std::fmax(joint, 1.f - Smooth(kMosaic, kMosaic + 4.f, d));
        }
        Color g = Mix(stone, w.dark, joint * 0.85f);
        if (w.variant == 2) g = Mix(g, w.accent, joint * 0.35f);
        // Three conditions multiplied: enough noise, within 8 pixels of a joint, and away from the
        // mosaic, reaching full strength 20 pixels beyond it.
        const float moss = Smooth(mossFrom, mossFrom + 0.14f, Fbm(x * 1.3f, y * 1.3f, seed + 805)) *
                           (1.f - Smooth(2.f, 8.f, edge)) * Smooth(kMosaic, kMosaic + 20.f, d);
        return Mix(g, w.propDark, moss * 0.85f);
    });
    // Cracks across a few stones.
    for (int i = 0; i < 16; ++i) {
        const Scatter s = ScatterPoint(i, seed + 806);
        if (InClearing(s.at, 80)) continue;
        Vector2 p = s.at;
        float a = s.pick * 6.283f;
        for (int k = 0; k < 3; ++k) {
            const Vector2 q{p.x + std::cos(a) * 7.f, p.y + std::sin(a) * 7.f};
            c.Fill(Capsule(p, q, 0.7f), w.dark.WithAlpha(0.7f));
            p = q;
            a += (Hash01(i, k, seed + 807) - 0.5f) * 1.4f;
        }
    }
    if (w.variant == 1) {
        // Vines trailing over the stones.
        for (int i = 0; i < 8; ++i) {
            // Even vines start at the top and head down, odd ones start at the bottom and head up.
            // Fourteen steps of 9 pixels reach at most 126 inwards.
            Vector2 p{Hash01(i, 0, seed + 808) * kW, i % 2 == 0 ? 0.f : static_cast<float>(kH)};
            float a = i % 2 == 0 ? 1.57f : -1.57f;
            for (int k = 0; k < 14; ++k) {
                const Vector2 q{p.x + std::cos(a) * 9.f, p.y + std::sin(a) * 9.f};
                // Tested before drawing, so a vine ends short of the clearing.
                if (InClearing(q, 85)) break;
                c.Fill(Capsule(p, q, 1.4f), Shade(w.propDark, 0.2f));
                // The leaf is set 4 pixels off the vine and then swung about it; 57.3 turns
                // radians into the degrees that Rotate is given.
                if (k % 2 == 0) c.Fill(Rotate(Ellipse({q.x + 4, q.y}, 4.f, 2.f), q, a * 57.3f + 40.f), w.propDark);
                p = q;
                a += (Hash01(i, k, seed + 809) - 0.5f) * 1.1f;
            }
        }
    }
}

// A cave floor of layered rock lit by the turret in the middle, glowing crystals and pebbles.
void Caverns(Canvas& c, const WorldPalette& w, uint32_t seed) {
    Ground(c, [&](float x, float y) {
        const float n = Fbm(x, y, seed + 901);
        // Layers of rock: the contour lines of a smooth height.
        const float layers = Lowland(x * 1.3f, y * 1.3f, seed + 907) * 12.f;
        // Whole numbers of the scaled height are the contour lines. At 5.03 the distance is 0.03
        // and the ridge is about 0.74; by 0.09 it has faded to nothing.
        const float ridge = 1.f - Smooth(0.f, 0.09f, std::fabs(layers - std::round(layers)));
        Color g = Mix(w.dark, w.ground, Smooth(0.25f, 0.75f, n));
        g = Mix(g, Shade(w.ground, -0.18f), ridge * 0.5f);
        const float d = Vector2::Distance({x, y}, kCentre);
        // The light mixes in at half strength up to 40 pixels from the centre and is gone at 160.
        g = Mix(g, Mix(w.path, w.accent, 0.08f), (1.f - Smooth(40.f, 160.f, d)) * 0.5f);
        return Clearing(g, w.path, x, y, 56.f, seed + 902);
    });
    for (int i = 0; i < 50; ++i) {
        const Scatter s = ScatterPoint(i, seed + 903);
        if (InClearing(s.at, 70)) continue;
        const float r = 1.5f + 2.5f * s.size;
        c.Fill(Ellipse({s.at.x, s.at.y + 1.f}, r, r * 0.6f), kShadow);
        c.Fill(Ellipse(s.at, r, r * 0.65f), Paint::Vertical(s.at.y - r, w.path, s.at.y + r, w.groundAlt));
    }
    // Clusters of glowing crystals, each shard a long facet pointing out of the rock.
    for (int i = 0; i < 16; ++i) {
        const Scatter s = ScatterPoint(i, seed + 904, 20.f);
        if (InClearing(s.at, 95)) continue;
        // Glow and shadow go under the shards, which are drawn over them.
        Glow(c, s.at, 22.f + 14.f * s.size, w.accent.WithAlpha(0.35f));
        c.Fill(Ellipse({s.at.x, s.at.y + 2.f}, 10.f * s.size + 4.f, 4.f * s.size + 2.f), kShadow);
        // Gives 3 shards while pick is under 0.5 and 4 above that.
        const int shards = 3 + static_cast<int>(s.pick * 2.f);
        for (int k = 0; k < shards; ++k) {
            // -90 degrees is straight up. Three shards fan out at -114, -90 and -66, each with up
            // to 7 degrees of jitter.
            const float a = -90.f + (k - (shards - 1) / 2.f) * 24.f + (Hash01(i, k, seed + 905) - 0.5f) * 14.f;
            const float len = (16.f + 14.f * Hash01(i, k, seed + 906)) * s.size;
            const float rad = a * Mathf::PI / 180.f;
            const Vector2 dir{std::cos(rad), std::sin(rad)};
            // The direction turned by a quarter and scaled to half the shard's width.
            const Vector2 side{-dir.y * 4.f * s.size, dir.x * 4.f * s.size};
            const Vector2 foot{s.at.x + dir.x * 2.f, s.at.y + dir.y * 2.f};
            // Sides run parallel to 70 percent of the length and then close in on the tip.
            const Vector2 shoulder{foot.x + dir.x * len * 0.7f, foot.y + dir.y * len * 0.7f};
            const Vector2 tip{foot.x + dir.x * len, foot.y + dir.y * len};
            const Shape shard = Polygon({{foot.x + side.x, foot.y + side.y}, {shoulder.x + side.x, shoulder.y + side.y},
                                         tip, {shoulder.x - side.x, shoulder.y - side.y},
                                         {foot.x - side.x, foot.y - side.y}});
            c.FillOutlined(shard, Paint::Linear(tip, Shade(w.accent, -0.55f), foot, Shade(w.accent, 0.3f)), 1.5f, kInk);
            // A pale facet on one side of the axis makes the shard look cut.
            c.Fill(Polygon({foot, {shoulder.x + side.x * 0.6f, shoulder.y + side.y * 0.6f}, tip, shoulder}),
                   Color(1, 1, 1, 0.3f));
        }
    }
}

// Steel floor plates with rivets, grates and oil stains, around a landing pad ringed by hazard
// stripes (seams lit in neon at night).
void Foundry(Canvas& c, const WorldPalette& w, uint32_t seed) {
    // Divides both 360 and 420, so the floor is 6 by 7 whole plates with no cut ones at the edges.
    constexpr float kPlate = 60.f;
    Ground(c, [&](float x, float y) {
        const int tx = static_cast<int>(std::floor(x / kPlate)), ty = static_cast<int>(std::floor(y / kPlate));
        const float lx = x - tx * kPlate, ly = y - ty * kPlate;
        const float pick = Hash01(tx, ty, seed + 1001);
        const float d = Vector2::Distance({x, y}, kCentre);
        Color plate = Mix(w.groundAlt, w.ground, pick);
        // Noise stretched far along x and squeezed along y gives long, thin brush lines.
        plate = Shade(plate, (ValueNoise(x / 40.f, y / 1.5f, seed + 1002) - 0.5f) * 0.1f);  // brushed
        // Light on the left and top and dark on the right and bottom makes the plates look raised.
        if (lx < 3.f || ly < 3.f) plate = Shade(plate, -0.12f);
        if (lx > kPlate - 3.f || ly > kPlate - 3.f) plate = Shade(plate, 0.2f);
        const float edge = std::fmin(std::fmin(lx, ly), std::fmin(kPlate - lx, kPlate - ly));
        const float seam = 1.f - Smooth(0.4f, 1.4f, edge);
        Color g = Mix(plate, w.dark, seam);
        if (w.variant == 2) g = Mix(g, w.propDark, seam * 0.7f);
        // Slots 4 pixels wide, 4 apart, inside a 40 pixel square of some plates; kept beyond 110
        // from the centre.
        if (pick > 0.84f && d > 110.f && lx > 10.f && lx < 50.f && ly > 10.f && ly < 50.f &&
            std::fmod(ly, 8.f) < 4.f)
            g = Shade(w.dark, 0.3f);  // a grate
        g = Mix(g, Shade(w.dark, 0.2f), Smooth(0.62f, 0.72f, Fbm(x, y, seed + 1003)) * 0.45f);  // oil
        // Replaces the floor after the oil is mixed in, so the pad is unstained and no Clearing is
        // needed.
        if (d < 74.f) {
            if (d > 62.f) {
                const bool stripe = std::fmod((x + y) / 14.f + 100.f, 1.f) < 0.5f;
                g = stripe ? w.accent : Shade(w.dark, 0.3f);
                // Darkens the band close to 62 and 74, which outlines the stripes on both sides.
                g = Mix(g, w.dark, (1.f - Smooth(0.f, 1.5f, std::fmin(d - 62.f, 74.f - d))) * 0.9f);
            } else {
                g = Mix(Shade(w.path, -0.08f), w.path, d / 62.f);
                g = Mix(g, Shade(w.path, 0.25f), 1.f - Smooth(0.f, 1.2f, std::fabs(std::fmod(d, 14.f) - 7.f) - 5.5f));
            }
        }
        return g;
    });
    for (int ty = 0; ty * kPlate < kH; ++ty)
        for (int tx = 0; tx * kPlate < kW; ++tx)
            for (const Vector2 corner : {Vector2{7, 7}, Vector2{53, 7}, Vector2{7, 53}, Vector2{53, 53}}) {
                const Vector2 p{tx * kPlate + corner.x, ty * kPlate + corner.y};
                if (InClearing(p, 80)) continue;
                c.Fill(Circle({p.x + 0.8f, p.y + 1.f}, 2.4f), kShadow);
                c.Fill(Circle(p, 2.2f), Paint::Radial({p.x - 0.7f, p.y - 0.7f}, 2.6f, Shade(w.ground, -0.35f), w.groundAlt));
            }
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi sets the lamps between the main directions; at radius 55 they lie
        // inside the striped band.
        const float a = i * Mathf::PI / 4.f + Mathf::PI / 8.f;
        const Vector2 p{kCentre.x + std::cos(a) * 55.f, kCentre.y + std::sin(a) * 55.f};
        Glow(c, p, 7.f, w.accent.WithAlpha(0.55f));
        c.Fill(Circle(p, 2.2f), Shade(w.accent, -0.5f));
    }
}

}  // namespace

// Paints one look from start to end. The three variants give seeds of 0, 7919 and 15838, while the
// painters add little more than 1000, so no two palettes of a theme share a seed.
Sprite Backdrop(int look) {
    const WorldPalette& w = Look(look);
    // Each palette of a theme lays out its ground from seeds of its own.
    const uint32_t seed = static_cast<uint32_t>(w.variant) * 7919u;
    Canvas c(kW, kH);
    // There is no default, so a new Theme needs a case here or its canvas gets no painting.
    switch (w.theme) {
        case Theme::Meadow: Meadow(c, w, seed); break;
        case Theme::Desert: Desert(c, w, seed); break;
        case Theme::Tundra: Tundra(c, w, seed); break;
        case Theme::Volcano: Volcano(c, w, seed); break;
        case Theme::Void: Void(c, w, seed); break;
        case Theme::Swamp: Swamp(c, w, seed); break;
        case Theme::Coast: Coast(c, w, seed); break;
        case Theme::Ruins: Ruins(c, w, seed); break;
        case Theme::Caverns: Caverns(c, w, seed); break;
        case Theme::Foundry: Foundry(c, w, seed); break;
    }
    // The name must be the one RegisterMapArt registers, so both take it from BackdropName.
    return MakeSprite(BackdropName(look), c, kPpu);
}

// The callback runs after this loop has ended, so it captures look by value; a reference would
// dangle.
void RegisterMapArt(SpriteLibrary& lib) {
    // One backdrop is shown at a time: each is drawn when its world is, never ahead.
    for (int look = 0; look < LookCount(); ++look)
        lib.RegisterOnDemand(BackdropName(look), [look] { return Backdrop(look); });
}

}  // namespace game::art
