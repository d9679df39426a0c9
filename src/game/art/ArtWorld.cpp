// World art: the turret, shots, the ally orb, drops, hit and death effects, the marks of a stun
// and a dead hit, particle sprites, the shield bubble and spawn portals.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

constexpr float kPi = Mathf::PI;

// Fades to the same colour at alpha 0, and the gradient's radius equals the circle's, so the glow
// dies out with no hard edge or change of hue.
void Glow(Canvas& c, Vector2 at, float r, Color colour) {
    c.Fill(Circle(at, r), Paint::Radial(at, r, colour, colour.WithAlpha(0.f)));
}

// Painted from the bottom up: shadow, octagonal plate, sheen on its upper part, ring, bolts. Later
// fills cover earlier ones, so the order matters.
Sprite TurretBase() {
    Canvas c(128, 128);
    const Vector2 m{64, 64};
    c.Shadow(RegularPolygon(m, 8, 58, 22.5f), {0, 5}, 6, kShadow);
    const Shape plate = RegularPolygon(m, 8, 56, 22.5f);
    c.FillOutlined(plate, Paint::Vertical(8, Shade(kSteel, -0.2f), 120, kSteelDark), 3.5f, kInk);
    c.Fill(Intersect(plate, Box({0, 0, 128, 60})), Color(1, 1, 1, 0.12f));
    const Shape ring = Circle(m, 38);
    c.FillOutlined(ring, Paint::Vertical(26, kSteelDark, 102, Shade(kSteelDark, 0.35f)), 3, kInk);
    c.Stroke(Circle(m, 30), 2.f, Color(1, 1, 1, 0.15f));
    // Eight bolts, 45 degrees apart from 22.5, at radius 47: between the ring (38) and the plate's
    // edge (56). Bolt 0 lands near (107, 82). std::cos and std::sin need radians, hence the
    // conversion.
    for (int i = 0; i < 8; ++i) {
        const float a = (22.5f + 45.f * i) * kPi / 180.f;
        const Vector2 p{m.x + std::cos(a) * 47, m.y + std::sin(a) * 47};
        c.FillOutlined(Circle(p, 3.5f), Paint::Solid(kSteel), 1.5f, kInk);
    }
    return MakeSprite("turret_base", c);
}

// The turning top: a dome with the barrel pointing right; it turns about the dome's centre.
Sprite TurretBarrel() {
    Canvas c(128, 64);
    // The dome's centre, and the point the sprite turns about: the pivot passed to MakeSprite has
    // to follow it.
    const Vector2 hub{36, 32};
    const Shape barrel = RoundRect({40, 22, 74, 20}, 6);
    const Shape muzzle = RoundRect({104, 18, 18, 28}, 5);
    // One shadow for the union, so that it isn't darker where barrel and dome overlap.
    c.Shadow(Union(barrel, Circle(hub, 26)), {0, 4}, 4, kShadow);
    c.FillOutlined(barrel, Paint::Vertical(22, Shade(kSteel, -0.3f), 42, kSteelDark), 3, kInk);
    c.Fill(Box({44, 25, 60, 4}), Color(1, 1, 1, 0.35f));
    c.FillOutlined(muzzle, Paint::Vertical(18, kSteel, 46, kSteelDark), 3, kInk);
    // The dome comes after the barrel, whose left end (x 40) lies under it, as the dome reaches x
    // 61.
    const Shape dome = Circle(hub, 25);
    c.FillOutlined(dome, Paint::Radial({hub.x - 8, hub.y - 9}, 34, Shade(kBlue, -0.45f), kBlueDark), 3, kInk);
    c.Fill(Circle(hub, 9), Paint::Radial(hub, 9, Color::FromHexRGB(0xbff3ff), kGem));
    c.Fill(Ellipse({hub.x - 9, hub.y - 11}, 8, 4.5f), Color(1, 1, 1, 0.4f));
    // The pivot is the hub as a fraction of the canvas: 36 / 128 across and 32 / 64 = 0.5 down. If
    // the two disagree, the dome swings around instead of turning in place.
    return MakeSprite("turret_barrel", c, 100, {36.f / 128.f, 0.5f});
}

// The range circle, 5.4 world units across at scale 1 (ppu 50).
Sprite RangeCircle() {
    Canvas c(270, 270);
    const Vector2 m{135, 135};
    c.Fill(Circle(m, 133), Paint::Radial(m, 133, Color(1, 1, 1, 0.02f), Color(1, 1, 1, 0.12f)));
    c.Stroke(Circle(m, 132), 3.f, Color(1, 1, 1, 0.75f));
    // Stepping by 2 through 48 parts leaves every other one empty: 24 dashes of 7.5 degrees, the
    // first from 0 to 7.5. Each is a straight capsule, short enough to pass for an arc.
    for (int i = 0; i < 48; i += 2) {
        const float a0 = 2 * kPi * i / 48.f, a1 = 2 * kPi * (i + 1) / 48.f;
        c.Fill(Capsule({m.x + std::cos(a0) * 124, m.y + std::sin(a0) * 124},
                       {m.x + std::cos(a1) * 124, m.y + std::sin(a1) * 124}, 1.2f),
               Color(1, 1, 1, 0.35f));
    }
    return MakeSprite("range_circle", c, 50);
}

// Everything scales with half the size, h. At size 28, h is 14, the body's radius 5.9 and the
// outline 1.75; at 24 or less the outline stays at 1.5. The body's gradient and the highlight sit
// up and left of the centre, which makes the disc look round.
Sprite Orb(std::string name, int size, Color core, Color glow, Color rim, float ppu = 100) {
    Canvas c(size, size);
    const float h = size / 2.f;
    Glow(c, {h, h}, h, glow.WithAlpha(0.7f));
    c.FillOutlined(Circle({h, h}, h * 0.42f), Paint::Radial({h - h * 0.12f, h - h * 0.12f}, h * 0.5f, core, rim),
                   std::max(1.5f, size / 16.f), Shade(rim, 0.5f));
    c.Fill(Circle({h - h * 0.14f, h - h * 0.16f}, h * 0.13f), Color(1, 1, 1, 0.8f));
    return MakeSprite(std::move(name), c, ppu);
}

Sprite AllyOrb() {
    Canvas c(56, 56);
    const Vector2 m{28, 28};
    Glow(c, m, 28, Color(1.f, 0.55f, 0.15f, 0.65f));
    // Flame licks around a hot core.
    for (int i = 0; i < 6; ++i) {
        // Degrees here, as Rotate takes them, unlike std::cos elsewhere. The ellipse is drawn
        // above the centre and turned about it in steps of 60; the core painted afterwards hides
        // the inner ends.
        const float a = i * 60.f;
        c.Fill(Rotate(Ellipse({28, 14}, 6, 10), m, a), Color(1.f, 0.45f, 0.1f, 0.8f));
    }
    c.FillOutlined(Circle(m, 12), Paint::Radial({25, 25}, 14, Color::FromHexRGB(0xfff6c2), kOrange), 2, kOrangeDark);
    return MakeSprite("ally_orb", c);
}

Sprite GoldBar() {
    Canvas c(44, 32);
    const Shape bar = Polygon({{10, 6}, {34, 6}, {42, 26}, {2, 26}});
    c.Shadow(bar, {0, 2}, 2, kShadow);
    c.FillOutlined(bar, Paint::Vertical(6, Shade(kGold, -0.35f), 26, kGoldDark), 2.5f, kInk);
    c.Fill(Polygon({{12, 9}, {32, 9}, {33, 12}, {11, 12}}), Color(1, 1, 1, 0.5f));
    return MakeSprite("gift_gold", c);
}

// A burst that grows, turns and fades with the frame: frame 0 has scale 0.55 and full opacity,
// frame 2 has 1.05 and 0.4. At frame 2 the glow's radius is 31.5, just inside the canvas's 32, so
// a further frame would be cut off.
Sprite Spark(int frame) {
    Canvas c(64, 64);
    const Vector2 m{32, 32};
    const int f = frame < 0 ? 1 : frame;  // the single sprite looks like the middle frame
    const float grow = 0.55f + 0.25f * f;
    const float fade = 1.f - 0.3f * f;
    Glow(c, m, 30 * grow, Color(1.f, 0.9f, 0.5f, 0.6f * fade));
    c.Fill(Star(m, 8, 28 * grow, 8 * grow, -90.f + f * 12.f), Color(1.f, 0.85f, 0.3f, fade));
    c.Fill(Star(m, 4, 20 * grow, 4 * grow, -45.f), Color(1, 1, 1, fade));
    // A negative frame takes the name without a number; its picture is that of hit_spark_1.
    return MakeSprite(frame < 0 ? "hit_spark" : "hit_spark_" + std::to_string(frame), c);
}

// Six clouds drift apart, swell and fade as t runs from 0 to 1 over frames 0 to 3. The divisor 3
// is the last frame's index, so it has to change with the number of frames registered.
Sprite Puff(int frame) {
    Canvas c(80, 80);
    const Vector2 m{40, 42};
    const float t = frame / 3.f;
    const float fade = 1.f - 0.75f * t;
    for (int i = 0; i < 6; ++i) {
        const float a = (i * 60.f + 20.f) * kPi / 180.f;
        // At frame 1, t is 1/3: the clouds stand 14 out with radius 14, or 11 for the odd ones, at
        // opacity 0.75. The last frame still keeps 0.25.
        const float d = 8 + 18 * t;
        const Vector2 p{m.x + std::cos(a) * d, m.y + std::sin(a) * d * 0.8f};
        const float r = 12 + 6 * t - (i % 2) * 3;
        c.FillOutlined(Circle(p, r), Paint::Vertical(p.y - r, Color(0.95f, 0.93f, 0.98f, fade), p.y + r,
                                                      Color(0.7f, 0.68f, 0.78f, fade)),
                       2.5f, Color(0.3f, 0.27f, 0.38f, fade * 0.8f));
    }
    c.Fill(Circle(m, 12 + 8 * t), Color(0.97f, 0.96f, 1.f, fade));
    return MakeSprite("death_puff_" + std::to_string(frame), c);
}

// Three stars circling over a stunned enemy's head, a quarter of their turn between frames: the
// stars stand 120 degrees apart, so four frames of 30 degrees loop seamlessly. The stars behind
// the head are smaller and paler.
Sprite StunStars(int frame) {
    Canvas c(80, 40);
    const Vector2 m{40, 22};
    c.Stroke(Ellipse(m, 28, 9), 2.f, Color(1.f, 0.95f, 0.7f, 0.45f));
    for (int i = 0; i < 3; ++i) {
        const float a = (frame * 30.f + i * 120.f) * kPi / 180.f;
        // The sine does three jobs: it places the star on the flattened orbit, sizes it and picks
        // its colour. In front (1) the star is lowest, with radius 11; behind (-1) it is highest,
        // with radius 6.
        const float depth = std::sin(a);  // 1 in front, -1 behind
        const Vector2 p{m.x + std::cos(a) * 28, m.y + depth * 9};
        const float r = 8.5f + 2.5f * depth;
        const Color fill = Color::Lerp(Shade(kGold, -0.2f), Color::FromHexRGB(0xfff3a8), 0.5f + 0.5f * depth);
        // Each star also spins 18 degrees a frame. Four frames make 72, the angle at which a
        // five-pointed star repeats, so the spin loops together with the orbit.
        c.FillOutlined(Star(p, 5, r, r * 0.45f, -90.f + frame * 18.f), Paint::Solid(fill), 1.8f, kInk);
    }
    return MakeSprite("stun_stars_" + std::to_string(frame), c);
}

// A dead hit: two red blades crossed over a flash.
Sprite DeadHitMark() {
    Canvas c(96, 96);
    const Vector2 m{48, 48};
    Glow(c, m, 46, Color(1.f, 0.2f, 0.2f, 0.55f));
    // Builds a thin rhombus from tip a to tip b, 14 wide at the middle, with a bright line that
    // stops 10 short of each tip. The tips must differ, since the direction between them is
    // normalized.
    auto blade = [&c](Vector2 a, Vector2 b) {
        const Vector2 d = (b - a).Normalized();
        const Vector2 n{-d.y, d.x};
        const Vector2 mid = (a + b) * 0.5f;
        const Shape s = Polygon({a, mid + n * 7.f, b, mid - n * 7.f});
        c.FillOutlined(s, Paint::Linear(a, kRedDark, b, kRed), 2.5f, kInk);
        c.Fill(Capsule(a + d * 10.f, b - d * 10.f, 1.6f), Color(1.f, 0.92f, 0.9f, 0.95f));
    };
    // Both blades have their middle at (48, 48), the centre of the glow and of the star that
    // covers the crossing.
    blade({14, 16}, {82, 80});
    blade({82, 16}, {14, 80});
    c.Fill(Star(m, 4, 16, 4, -45.f), Color(1, 1, 1, 0.9f));
    return MakeSprite("dead_hit_mark", c);
}

Sprite ShieldBubble() {
    Canvas c(180, 180);
    const Vector2 m{90, 90};
    c.Fill(Circle(m, 86), Paint::Radial(m, 86, Color(0.35f, 0.85f, 1.f, 0.05f), Color(0.35f, 0.85f, 1.f, 0.35f)));
    c.Stroke(Circle(m, 85), 3.f, Color(0.7f, 0.95f, 1.f, 0.85f));
    // The box removes the ring from y 60 down, leaving an arc near the top as the bubble's gloss.
    c.Fill(Subtract(Ring(m, 72, 6), Box({0, 60, 180, 120})), Color(1, 1, 1, 0.35f));
    return MakeSprite("shield_bubble", c);
}

Sprite Portal() {
    Canvas c(112, 112);
    const Vector2 m{56, 56};
    c.Fill(Ellipse(m, 52, 30), Paint::Radial(m, 52, Color(0.2f, 0.05f, 0.3f, 0.9f), Color(0.45f, 0.15f, 0.7f, 0.6f)));
    // Nested ellipses shrink and pale inwards: 46 by 26 at opacity 0.8, then 34 by 19 at 0.6, then
    // 22 by 12 at 0.4.
    for (int i = 0; i < 3; ++i)
        c.Stroke(Ellipse(m, 46.f - i * 12.f, 26.f - i * 7.f), 3.f, Color(0.8f, 0.5f, 1.f, 0.8f - 0.2f * i));
    c.Stroke(Ellipse(m, 52, 30), 3.f, kInk);
    return MakeSprite("spawn_portal", c);
}

}  // namespace

// Each key is repeated as the name given to MakeSprite, so renaming a sprite means changing both.
// Drawing functions that take arguments are wrapped in lambdas.
void RegisterWorldArt(SpriteLibrary& lib) {
    lib.Register("turret_base", TurretBase);
    lib.Register("turret_barrel", TurretBarrel);
    lib.Register("range_circle", RangeCircle);
    lib.Register("bullet", [] { return Orb("bullet", 28, Color::FromHexRGB(0xfffbe0), kGold, kOrange); });
    lib.Register("bullet_crit", [] { return Orb("bullet_crit", 36, Color::FromHexRGB(0xffe6e0), kRed, kRedDark); });
    lib.Register("enemy_shot", [] { return Orb("enemy_shot", 28, Color::FromHexRGB(0xf5e0ff), kPurple, kPurpleDark); });
    lib.Register("ally_orb", AllyOrb);
    lib.Register("coin", [] { return MakeSprite("coin", CoinCanvas(36)); });
    lib.Register("gift_coin", [] { return MakeSprite("gift_coin", CoinCanvas(44)); });
    lib.Register("gift_gold", GoldBar);
    lib.Register("hit_spark", [] { return Spark(-1); });
    // The index is captured by value because the lambda runs after the loop has ended; a reference
    // would dangle.
    for (int i = 0; i < 3; ++i) lib.Register("hit_spark_" + std::to_string(i), [i] { return Spark(i); });
    for (int i = 0; i < 4; ++i) lib.Register("death_puff_" + std::to_string(i), [i] { return Puff(i); });
    for (int i = 0; i < 4; ++i) lib.Register("stun_stars_" + std::to_string(i), [i] { return StunStars(i); });
    lib.Register("dead_hit_mark", DeadHitMark);
    lib.Register("shield_bubble", ShieldBubble);
    lib.Register("spawn_portal", Portal);
    lib.Register("unit_shadow", [] {
        Canvas c(64, 24);
        // The gradient is round while the ellipse is flat, so the shadow is still fairly dark at
        // its top and bottom and palest at its left and right ends.
        c.Fill(Ellipse({32, 12}, 30, 10), Paint::Radial({32, 12}, 30, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.05f)));
        return MakeSprite("unit_shadow", c);
    });

    // Particle sprites: white, tinted by each particle's colour.
    lib.Register("particle_soft", [] {
        Canvas c(32, 32);
        // Fades to transparent white rather than transparent black, so a tint keeps its hue out to
        // the edge.
        c.Fill(Circle({16, 16}, 16), Paint::Radial({16, 16}, 16, Color::White(), Color(1, 1, 1, 0)));
        return MakeSprite("particle_soft", c);
    });
    lib.Register("particle_spark", [] {
        Canvas c(24, 24);
        c.Fill(Star({12, 12}, 4, 11.5f, 3.f, -90.f), Color::White());
        return MakeSprite("particle_spark", c);
    });
    lib.Register("particle_square", [] {
        Canvas c(12, 12);
        // Leaves one pixel clear on each side of the canvas.
        c.Fill(RoundRect({1, 1, 10, 10}, 2), Color::White());
        return MakeSprite("particle_square", c);
    });
}

}  // namespace game::art
