// Props of the battle maps, two per theme, each drawn in the colours of the look it stands in, and
// a ground slab per look. A prop stands on its pivot, near the bottom of the picture.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

// Draws the scenery and ground slabs of each look in code and hands the library generators that
// make them on request. RegisterPropArt stores a generator under each name; when one runs, Prop or
// GroundTile fetches the look's palette, and Prop picks a drawing function by theme. Those
// functions paint from back to front, so the order of their calls decides what hides what. Canvas
// coordinates are pixels with y growing downwards, while a pivot is a fraction of the picture
// measured from its bottom. A negative amount given to Shade lightens a colour and a positive one
// darkens it.
constexpr float kPi = Mathf::PI;

// The gradient ends at the same colour with zero alpha exactly at the circle's radius, so the
// light fades out without a visible rim or a change of hue.
void Glow(Canvas& c, Vector2 at, float r, Color colour) {
    c.Fill(Circle(at, r), Paint::Radial(at, r, colour, colour.WithAlpha(0.f)));
}

// A line with an ink edge: the stalks, fronds and poles of the props.
void InkedLine(Canvas& c, Vector2 a, Vector2 b, float radius, Color colour) {
    // The ink goes down first and 1.5 pixels wider all round; the coloured capsule then covers its
    // middle and leaves the rest as the edge.
    c.Fill(Capsule(a, b, radius + 1.5f), kInk);
    c.Fill(Capsule(a, b, radius), colour);
}

// The pivot height of 0.1 lies 12 pixels above the bottom of the 120 pixel canvas, at y = 108,
// which is the shadow's centre and the trunk's foot. If the canvas height or the ground line
// changes, the pivot must change with it or the tree floats or sinks.
Sprite Tree(const WorldPalette& w, std::string name) {
    Canvas c(96, 120);
    c.Fill(Ellipse({48, 108}, 30, 8), kShadow);
    c.FillOutlined(RoundRect({42, 66, 12, 42}, 4), Paint::Solid(w.propDark), 3, kInk);
    // One union of three circles, so the outline runs round the whole crown and not between them.
    // It reaches from y = 10 to y = 78, the ends of its gradient, and hides the top 12 pixels of
    // the trunk.
    const Shape crown = Union(Union(Circle({48, 40}, 30), Circle({28, 58}, 20)), Circle({68, 58}, 20));
    c.FillOutlined(crown, Paint::Vertical(10, Shade(w.prop, -0.25f), 78, Shade(w.prop, 0.2f)), 3, kInk);
    // Cut to the crown, so the highlight can't spill past the leaves.
    c.Fill(Intersect(crown, Circle({40, 30}, 18)), Color(1, 1, 1, 0.15f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

// Standing height is y = 44.2 (52 × 0.85), close to the shadow's centre at 44.
Sprite Bush(const WorldPalette& w, std::string name) {
    Canvas c(72, 52);
    c.Fill(Ellipse({36, 44}, 28, 6), kShadow);
    const Shape bush = Union(Union(Circle({22, 30}, 15), Circle({50, 30}, 15)), Circle({36, 22}, 17));
    c.FillOutlined(bush, Paint::Vertical(5, Shade(w.prop, -0.3f), 45, w.prop), 3, kInk);
    for (Vector2 p : {Vector2{26, 24}, Vector2{44, 18}, Vector2{52, 32}}) c.Fill(Circle(p, 3), w.accent);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.15f});
}

// Takes its two colours from the caller instead of a palette, because Prop uses the same rock for
// several themes with different palette entries.
Sprite Rock(std::string name, Color light, Color dark) {
    Canvas c(72, 56);
    c.Fill(Ellipse({36, 48}, 30, 6), kShadow);
    const Shape rock = Polygon({{8, 46}, {14, 22}, {30, 10}, {50, 14}, {64, 30}, {66, 46}});
    c.FillOutlined(rock, Paint::Vertical(10, light, 46, dark), 3, kInk);
    c.Fill(Polygon({{16, 24}, {30, 12}, {40, 14}, {26, 28}}), Color(1, 1, 1, 0.2f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.15f});
}

// Arms and trunk are joined into one shape before they are outlined; drawn one by one, ink lines
// would cross the joints.
Sprite Cactus(const WorldPalette& w, std::string name) {
    Canvas c(64, 96);
    c.Fill(Ellipse({32, 88}, 22, 6), kShadow);
    // The two plain boxes are the elbows: the left one spans x = 12 to 28 and so overlaps both the
    // arm (6 to 18) and the trunk (24 to 40).
    const Shape cactus = Union(Union(RoundRect({24, 10, 16, 80}, 8), RoundRect({6, 34, 12, 28}, 6)),
                               Union(RoundRect({46, 26, 12, 26}, 6),
                                     Union(Box({12, 52, 16, 10}), Box({36, 44, 16, 10}))));
    // Runs sideways from the left arm's outer edge at x = 6 to the right arm's at 58, so the light
    // seems to come from the left.
    c.FillOutlined(cactus, Paint::Linear({6, 0}, Shade(w.prop, -0.25f), {58, 0}, Shade(w.prop, 0.25f)), 3, kInk);
    c.Fill(Box({30, 16, 3, 66}), Color(1, 1, 1, 0.2f));
    c.Fill(Circle({32, 10}, 5), w.accent);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

Sprite Pine(const WorldPalette& w, std::string name) {
    Canvas c(80, 120);
    c.Fill(Ellipse({40, 110}, 26, 7), kShadow);
    // The trunk starts at y = 88, above the lowest tier's edge at 94, so the tier drawn next
    // leaves no gap.
    c.FillOutlined(Box({35, 88, 10, 20}), Paint::Solid(Color::FromHexRGB(0x6b4a30)), 3, kInk);
    // The tiers have their tips at y = 6, 28 and 50. The snow loop below repeats these heights, so
    // move both together.
    Shape tree = Polygon({{40, 6}, {62, 44}, {18, 44}});
    tree = Union(std::move(tree), Polygon({{40, 28}, {70, 70}, {10, 70}}));
    tree = Union(std::move(tree), Polygon({{40, 50}, {76, 94}, {4, 94}}));
    c.FillOutlined(tree, Paint::Vertical(6, Shade(w.propDark, -0.1f), 94, w.propDark), 3, kInk);
    // Lightens a slanted strip left of the middle line; the cut with the tree keeps it off the
    // empty background.
    c.Fill(Intersect(tree, Polygon({{40, 6}, {40, 94}, {4, 94}})), Color(1, 1, 1, 0.12f));
    // Snow on the tiers.
    for (float y : {6.f, 28.f, 50.f}) c.Fill(Intersect(tree, Polygon({{40, y}, {52, y + 20}, {28, y + 20}})), kWhite);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

// Two side shards are drawn first and the tall middle one last, so that it covers their inner
// edges.
Sprite IceCrystal(const WorldPalette& w, std::string name) {
    Canvas c(64, 80);
    c.Fill(Ellipse({32, 72}, 24, 6), kShadow);
    const Shape a = Polygon({{32, 4}, {42, 20}, {40, 72}, {24, 72}, {22, 20}});
    // Turned about a point on the ground line, y = 72, so the shard tilts while its foot stays in
    // place.
    const Shape b = Rotate(Polygon({{16, 30}, {22, 38}, {22, 72}, {12, 72}, {10, 38}}), {16, 72}, -15.f);
    const Shape d = Rotate(Polygon({{50, 32}, {56, 40}, {54, 72}, {44, 72}, {44, 40}}), {50, 72}, 15.f);
    // Pointers let the loop visit both shapes without copying them into the list.
    for (const Shape* s : {&b, &d}) c.FillOutlined(*s, Paint::Vertical(30, kWhite, 72, w.prop), 2.5f, kInk);
    c.FillOutlined(a, Paint::Vertical(4, kWhite, 72, w.accent), 2.5f, kInk);
    // Repeats the left half of the middle shard's outline, split at x = 32, as a lit face. Change
    // its points along with those of the shard.
    c.Fill(Polygon({{32, 4}, {32, 72}, {24, 72}, {22, 20}}), Color(1, 1, 1, 0.35f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

Sprite LavaVent(const WorldPalette& w, std::string name) {
    Canvas c(80, 56);
    const Shape rim = Ellipse({40, 32}, 34, 18);
    c.FillOutlined(rim, Paint::Vertical(14, Shade(w.prop, -0.2f), 50, w.dark), 3, kInk);
    // The gradient is round but the pool is flat: the accent colour is reached only at the left
    // and right ends, 22 pixels out, while the top edge is just 10 / 22, about 45%, of the way
    // there.
    c.Fill(Ellipse({40, 30}, 22, 10), Paint::Radial({40, 30}, 22, Color::FromHexRGB(0xfff0a0), w.accent));
    // Comes last so that it also lights the rim.
    Glow(c, {40, 28}, 26, Mix(Color(1.f, 0.6f, 0.2f), w.accent, 0.5f).WithAlpha(0.35f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.3f});
}

Sprite CrystalSpire(const WorldPalette& w, std::string name) {
    Canvas c(64, 112);
    c.Fill(Ellipse({32, 104}, 24, 6), kShadow);
    const Shape spire = Polygon({{32, 4}, {48, 30}, {44, 102}, {20, 102}, {16, 30}});
    // Painted before the spire, so only the halo beside it shows. Its radius of 32 just touches
    // both sides of the 64 pixel canvas; a larger one would be cut off.
    Glow(c, {32, 50}, 32, w.accent.WithAlpha(0.3f));
    c.FillOutlined(spire, Paint::Vertical(4, Shade(w.prop, -0.4f), 102, w.propDark), 3, kInk);
    // The left half of the spire's own points, split at x = 32, makes the lit face.
    c.Fill(Polygon({{32, 4}, {32, 102}, {20, 102}, {16, 30}}), Color(1, 1, 1, 0.2f));
    c.Fill(Capsule({32, 30}, {32, 80}, 2), w.accent);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.08f});
}

// Coloured from the path and dark entries of the palette, not from the prop colours, so it matches
// the ground.
Sprite Obelisk(const WorldPalette& w, std::string name) {
    Canvas c(56, 120);
    c.Fill(Ellipse({28, 112}, 22, 6), kShadow);
    const Shape stone = Polygon({{28, 4}, {40, 20}, {44, 108}, {12, 108}, {16, 20}});
    c.FillOutlined(stone, Paint::Vertical(4, w.path, 108, w.dark), 3, kInk);
    for (float y : {40.f, 60.f, 80.f}) c.Fill(Circle({28, y}, 4), w.accent);
    // Laid over the stone and its inlays, unlike the spire's glow, so the light falls on the front
    // face.
    Glow(c, {28, 60}, 20, w.accent.WithAlpha(0.35f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.08f});
}

// Bulrushes in a clump: leaning stalks and blade leaves, brown heads on the tallest.
Sprite Reeds(const WorldPalette& w, std::string name) {
    Canvas c(76, 104);
    c.Fill(Ellipse({38, 96}, 26, 6), kShadow);
    // Foot position, height of the tip (smaller is taller), sideways shift of the tip, and whether
    // the stalk carries a head.
    struct Stalk {
        float x, top, lean;
        bool head;
    };
    const Stalk stalks[] = {{22, 34, -6, true}, {31, 14, -2, true}, {40, 22, 3, false},
                            {47, 10, 5, true},  {56, 38, 9, false}};
    // All stalks are finished before the first head is drawn; in a single loop a later stalk could
    // cross an earlier head.
    for (const Stalk& s : stalks)
        InkedLine(c, {s.x, 94}, {s.x + s.lean, s.top}, 1.8f, Shade(w.prop, s.head ? 0.1f : -0.15f));
    for (const Stalk& s : stalks) {
        if (!s.head) continue;
        // The head is centred 18 pixels below the tip, where the stalk has made most of its lean;
        // 0.82 approximates that share. For the stalk {47, 10, 5} the centre is (51.1, 28) and the
        // head spans y = 16 to 40, so the tip sticks out above it.
        const Vector2 at{s.x + s.lean * 0.82f, s.top + 18};
        c.FillOutlined(RoundRect({at.x - 5, at.y - 12, 10, 24}, 5),
                       Paint::Vertical(at.y - 12, Shade(w.propDark, -0.25f), at.y + 12, w.propDark), 2, kInk);
        c.Fill(RoundRect({at.x - 3, at.y - 9, 3, 14}, 1.5f), Color(1, 1, 1, 0.2f));
    }
    // Blades from the foot of the clump.
    for (const float side : {-1.f, 1.f}) {
        // The side factor mirrors the blade about x = 38: its tip lands at 8 or at 68.
        const Shape blade = Polygon({{38, 94}, {38 + side * 30, 50}, {38 + side * 8, 92}});
        c.FillOutlined(blade, Paint::Vertical(50, Shade(w.prop, -0.2f), 94, Shade(w.prop, 0.15f)), 2, kInk);
    }
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.08f});
}

// An old stump with roots, rings on its cut and moss over its rim.
Sprite Stump(const WorldPalette& w, std::string name) {
    Canvas c(84, 72);
    c.Fill(Ellipse({42, 62}, 34, 7), kShadow);
    // The two triangles are the roots, merged with the trunk so that a single outline runs round
    // them.
    const Shape body = Union(Union(RoundRect({18, 22, 48, 40}, 6), Polygon({{18, 48}, {4, 64}, {26, 60}})),
                             Polygon({{66, 46}, {80, 64}, {58, 60}}));
    c.FillOutlined(body, Paint::Linear({4, 0}, Shade(w.propDark, 0.2f), {80, 0}, Shade(w.propDark, -0.25f)), 3, kInk);
    // Bark lines begin at y = 32, just under the front of the cut, whose lower edge is at 30.
    for (const float x : {30.f, 42.f, 54.f}) c.Fill(Capsule({x, 32}, {x + 1, 58}, 1.2f), Shade(w.propDark, 0.4f));
    const Shape cut = Ellipse({42, 22}, 24, 8);
    c.FillOutlined(cut, Paint::Solid(Shade(w.propDark, -0.45f)), 2.5f, kInk);
    c.Stroke(Ellipse({42, 22}, 15, 5), 1.5f, Shade(w.propDark, -0.1f));
    c.Stroke(Ellipse({42, 22}, 7, 2.4f), 1.5f, Shade(w.propDark, -0.1f));
    const Shape moss = Union(Union(Ellipse({26, 26}, 10, 6), Ellipse({58, 25}, 9, 5)), Ellipse({48, 30}, 7, 4));
    // Grown by 3 pixels, the body lets the moss hang a little over the edge but trims anything
    // further out.
    c.FillOutlined(Intersect(moss, Grow(body, 3)), Paint::Vertical(20, Shade(w.prop, -0.2f), 34, w.prop), 2, kInk);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.14f});
}

// A palm leaning over the sand: a ringed trunk, six fronds and its coconuts.
Sprite Palm(const WorldPalette& w, std::string name) {
    Canvas c(128, 140);
    c.Fill(Ellipse({52, 132}, 30, 7), kShadow);
    const Vector2 base{50, 130}, crown{72, 38};
    constexpr int kSegments = 7;
    // From the top down, so each lower ring overlaps the one above. Rings are about 13 pixels
    // apart and 17 high, which leaves no gaps.
    for (int i = kSegments - 1; i >= 0; --i) {
        const float t = (i + 0.5f) / kSegments;
        // A gentle curve: the trunk leans more towards its top.
        const Vector2 p{base.x + (crown.x - base.x) * t * t, base.y + (crown.y - base.y) * t};
        const float r = 9.f - 3.f * t;
        c.FillOutlined(Ellipse(p, r, 8.5f), Paint::Vertical(p.y - 8, Shade(w.propDark, -0.25f), p.y + 8, w.propDark),
                       2.5f, kInk);
    }
    for (int i = 0; i < 6; ++i) {
        // Six directions 34 degrees apart, from -160 to 10. As y grows downwards, negative angles
        // point up.
        const float a = (-160.f + i * 34.f) * kPi / 180.f;
        // Longest in the middle of the fan: 44.5 for fronds 2 and 3, down to 38.5 for the first
        // and last.
        const float len = 46.f - std::fabs(i - 2.5f) * 3.f;
        // The vertical reach is squashed to three quarters and then lowered by 16, so the tips
        // droop.
        const Vector2 tip{crown.x + std::cos(a) * len, crown.y + std::sin(a) * len * 0.75f + 16.f};
        // Lifting the midpoint by 10 bends the frond into an arch. For the last one the tip is
        // near (110, 59) and the midpoint near (91, 38.5).
        const Vector2 mid{(crown.x + tip.x) / 2.f, (crown.y + tip.y) / 2.f - 10.f};
        const Shape frond = Union(Capsule(crown, mid, 7.f), Capsule(mid, tip, 4.f));
        c.FillOutlined(frond, Paint::Vertical(crown.y - 30, Shade(w.prop, -0.3f), crown.y + 40, Shade(w.prop, 0.2f)),
                       2.5f, kInk);
        c.Fill(Capsule(crown, mid, 1.2f), Shade(w.prop, 0.35f));
    }
    // Drawn after the fronds, so the coconuts hang in front of the crown.
    for (const Vector2 p : {Vector2{66, 46}, Vector2{76, 48}, Vector2{71, 54}})
        c.FillOutlined(Circle(p, 5), Paint::Vertical(p.y - 5, Color::FromHexRGB(0x8a5a30), p.y + 5,
                                                      Color::FromHexRGB(0x5a3a1e)),
                       2, kInk);
    // The pivot is under the trunk's foot at x = 50, not in the middle of the 128 pixel canvas,
    // because the palm leans right.
    return MakeSprite(std::move(name), c, 100, {50.f / 128.f, 0.06f});
}

// A scallop shell, half buried, ridges fanning from its hinge.
Sprite Shell(const WorldPalette& w, std::string name) {
    Canvas c(72, 60);
    c.Fill(Ellipse({36, 52}, 28, 6), kShadow);
    const Vector2 hinge{36, 50};
    const Color light = Mix(Color::FromHexRGB(0xffe3cf), w.path, 0.25f);
    const Color dark = Mix(Color::FromHexRGB(0xf08a7a), w.accent, 0.2f);
    // Cutting the circle at y = 50 gives the flat, buried edge on the level of the hinge.
    const Shape fan = Intersect(Circle({36, 40}, 30), Box({0, 0, 72, 50}));
    c.FillOutlined(fan, Paint::Vertical(10, light, 50, dark), 3, kInk);
    for (int i = 0; i < 7; ++i) {
        // Seven ridges from -160 to about -20 degrees; the fourth points almost straight up.
        const float a = (-160.f + i * 23.3f) * kPi / 180.f;
        // Each ridge is 40 long, enough to reach the rim straight above the hinge at y = 10.
        // Sideways it would overshoot the shell, hence the cut with the fan.
        c.Fill(Intersect(Capsule(hinge, {hinge.x + std::cos(a) * 40, hinge.y + std::sin(a) * 40}, 1.6f), fan),
               Shade(dark, 0.3f).WithAlpha(0.7f));
    }
    // Covers the point where the ridges meet.
    c.FillOutlined(Polygon({{28, 56}, {44, 56}, {40, 46}, {32, 46}}), Paint::Solid(dark), 2, kInk);
    c.Fill(Ellipse({28, 22}, 8, 4), Color(1, 1, 1, 0.35f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

// A fluted column broken off at its top, on its plinth, moss at its foot.
Sprite Column(const WorldPalette& w, std::string name) {
    Canvas c(64, 124);
    c.Fill(Ellipse({32, 116}, 28, 6), kShadow);
    // The zigzag between x = 16 and 48 is the break; its deepest notch is at y = 36, where the
    // flutes start.
    const Shape shaft = Polygon({{16, 104}, {16, 34}, {22, 28}, {28, 36}, {35, 22}, {41, 32}, {48, 26}, {48, 104}});
    c.FillOutlined(shaft, Paint::Linear({16, 0}, Shade(w.prop, -0.2f), {48, 0}, Shade(w.prop, 0.3f)), 3, kInk);
    for (const float x : {24.f, 32.f, 40.f}) c.Fill(Intersect(Box({x - 1.2f, 36, 2.4f, 68}), shaft), Shade(w.prop, 0.3f));
    // Comes after the shaft and hides its lowest 4 pixels, so the column seems to stand in the
    // plinth.
    c.FillOutlined(RoundRect({8, 100, 48, 14}, 3), Paint::Vertical(100, w.prop, 114, Shade(w.prop, 0.35f)), 3, kInk);
    c.Fill(Union(Ellipse({14, 104}, 9, 5), Ellipse({46, 106}, 7, 4)), w.propDark);
    c.Fill(Capsule({36, 52}, {30, 70}, 0.9f), Shade(w.prop, 0.5f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.07f});
}

// A round urn with a narrow neck, handles and a band of inlay.
Sprite Urn(const WorldPalette& w, std::string name) {
    Canvas c(72, 84);
    c.Fill(Ellipse({36, 76}, 24, 6), kShadow);
    // Wide ink rings first, narrower coloured ones on top, which leaves ink on both sides. The
    // body drawn later hides their inner halves, so only the handles remain.
    for (const float side : {-1.f, 1.f}) c.Stroke(Circle({36 + side * 20, 36}, 8), 4, kInk);
    for (const float side : {-1.f, 1.f}) c.Stroke(Circle({36 + side * 20, 36}, 8), 2, Shade(w.prop, 0.2f));
    const Shape body = Union(Union(Ellipse({36, 50}, 24, 24), RoundRect({26, 14, 20, 20}, 3)),
                             Box({28, 70, 16, 6}));
    c.FillOutlined(body, Paint::Linear({12, 0}, Shade(w.prop, -0.25f), {60, 0}, Shade(w.prop, 0.3f)), 3, kInk);
    c.FillOutlined(Ellipse({36, 14}, 14, 4.5f), Paint::Solid(Shade(w.prop, -0.3f)), 2.5f, kInk);
    // The band is a full-width box trimmed to the body, so it follows the curve of the urn.
    c.Fill(Intersect(body, Box({0, 44, 72, 7})), w.accent);
    c.Fill(Ellipse({27, 40}, 5, 9), Color(1, 1, 1, 0.25f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

// A tall stalagmite with a shorter one at its side, wet highlights down their fronts.
Sprite Stalagmite(const WorldPalette& w, std::string name) {
    Canvas c(72, 116);
    c.Fill(Ellipse({36, 108}, 28, 6), kShadow);
    const Shape small = Polygon({{54, 56}, {60, 80}, {66, 106}, {44, 106}, {48, 80}});
    const Shape tall = Polygon({{30, 6}, {38, 38}, {44, 74}, {52, 106}, {10, 106}, {18, 74}, {24, 38}});
    // Both share one gradient from y = 6 to 106. The small one starts at 56, so its tip already
    // has the halfway tone and it looks further back.
    for (const Shape* s : {&small, &tall})
        c.FillOutlined(*s, Paint::Vertical(6, Shade(w.prop, -0.3f), 106, Shade(w.prop, 0.35f)), 3, kInk);
    c.Fill(Polygon({{30, 10}, {33, 40}, {34, 100}, {27, 100}, {26, 40}}), Color(1, 1, 1, 0.16f));
    c.Fill(Circle({30, 8}, 2.5f), w.accent.WithAlpha(0.9f));
    Glow(c, {30, 8}, 8, w.accent.WithAlpha(0.5f));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.07f});
}

// Three glowing mushrooms: pale stems, round caps in the glow colour with lighter spots.
Sprite Mushrooms(const WorldPalette& w, std::string name) {
    Canvas c(80, 80);
    c.Fill(Ellipse({40, 72}, 30, 6), kShadow);
    // Behind everything else, so the stems and caps stay crisp against the light.
    Glow(c, {40, 44}, 38, w.propDark.WithAlpha(0.35f));
    struct Cap {
        float x, y, r;
    };
    // The tallest comes last, so it stands in front where the caps meet. x and y give the cap's
    // lower middle, r its half width.
    const Cap caps[] = {{22, 44, 13}, {56, 48, 11}, {38, 28, 16}};
    for (const Cap& m : caps) {
        c.FillOutlined(RoundRect({m.x - m.r * 0.3f, m.y, m.r * 0.6f, 72 - m.y}, m.r * 0.25f),
                       Paint::Vertical(m.y, Color::FromHexRGB(0xe8e4d8), 72, Color::FromHexRGB(0xb8b2a4)), 2.5f, kInk);
        // Only the upper part of the ellipse is kept. For {38, 28, 16} the dome runs from y = 16.4
        // to a flat edge at 31, covering the top 3 pixels of the stem that starts at 28.
        const Shape cap = Intersect(Ellipse({m.x, m.y + 2}, m.r, m.r * 0.85f), Box({0, 0, 80, m.y + 3}));
        c.FillOutlined(cap, Paint::Vertical(m.y - m.r, Shade(w.propDark, -0.35f), m.y, w.propDark), 2.5f, kInk);
        c.Fill(Circle({m.x - m.r * 0.35f, m.y - m.r * 0.4f}, m.r * 0.18f), Color(1, 1, 1, 0.6f));
        c.Fill(Circle({m.x + m.r * 0.3f, m.y - m.r * 0.25f}, m.r * 0.12f), Color(1, 1, 1, 0.5f));
    }
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.1f});
}

// A wooden crate: planks in a frame with a cross brace.
Sprite Crate(const WorldPalette& w, std::string name) {
    Canvas c(72, 72);
    c.Fill(Ellipse({36, 64}, 30, 6), kShadow);
    const Rect box{8, 12, 56, 52};
    c.FillOutlined(RoundRect(box, 3), Paint::Vertical(12, Shade(w.prop, -0.2f), 64, Shade(w.prop, 0.2f)), 3, kInk);
    for (const float y : {29.f, 46.f}) c.Fill(Box({10, y, 52, 1.5f}), Shade(w.prop, 0.35f));
    const Color frame = Shade(w.prop, 0.35f);
    // The same opening, x = 15 to 57 and y = 19 to 57, is cut out here and used to trim the brace
    // below, so the frame is 7 pixels wide on each side and the brace ends flush with it.
    c.FillOutlined(Subtract(RoundRect(box, 3), RoundRect({15, 19, 42, 38}, 1)), Paint::Solid(frame), 1.5f, kInk);
    c.FillOutlined(Intersect(Capsule({15, 57}, {57, 19}, 4.f), RoundRect({15, 19, 42, 38}, 1)), Paint::Solid(frame), 1.5f,
                   kInk);
    // Nail heads sit within the frame's 7 pixel corners.
    for (const Vector2 p : {Vector2{12, 16}, Vector2{60, 16}, Vector2{12, 60}, Vector2{60, 60}})
        c.Fill(Circle(p, 1.6f), kInk);
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.12f});
}

// A lamp post of steel: a ribbed pole, a base plate and a lamp that glows in the accent colour.
Sprite Pylon(const WorldPalette& w, std::string name) {
    Canvas c(56, 132);
    c.Fill(Ellipse({28, 124}, 20, 5), kShadow);
    // Drawn before the post, so it reads as light around the lamp and doesn't wash out the steel.
    Glow(c, {28, 20}, 26, w.accent.WithAlpha(0.45f));
    c.FillOutlined(Box({23, 26, 10, 92}), Paint::Linear({23, 0}, Shade(w.propDark, -0.3f), {33, 0}, w.propDark), 2.5f,
                   kInk);
    for (const float y : {46.f, 70.f, 94.f}) c.FillOutlined(Box({19, y, 18, 5}), Paint::Solid(w.propDark), 2, kInk);
    // The base covers the pole's lower end at y = 118, as the lamp housing does its upper end at
    // 26.
    c.FillOutlined(RoundRect({10, 114, 36, 10}, 3), Paint::Vertical(114, Shade(w.propDark, -0.2f), 124, w.propDark),
                   2.5f, kInk);
    c.FillOutlined(RoundRect({14, 10, 28, 18}, 5), Paint::Solid(Shade(w.propDark, 0.2f)), 2.5f, kInk);
    c.Fill(RoundRect({18, 13, 20, 10}, 4), Paint::Radial({28, 18}, 12, Color(1, 1, 1, 1), w.accent));
    return MakeSprite(std::move(name), c, 100, {0.5f, 0.06f});
}

}  // namespace

// Value 0 of which selects the theme's first prop and any other value the second. The sprite gets
// the name PropName builds, the same one it is registered under.
Sprite Prop(int look, int which) {
    const WorldPalette& w = Look(look);
    std::string name = PropName(look, which);
    const bool first = which == 0;
    switch (w.theme) {
        case Theme::Meadow: return first ? Tree(w, std::move(name)) : Bush(w, std::move(name));
        case Theme::Desert: return first ? Cactus(w, std::move(name)) : Rock(std::move(name), w.path, w.propDark);
        case Theme::Tundra: return first ? Pine(w, std::move(name)) : IceCrystal(w, std::move(name));
        case Theme::Volcano: return first ? Rock(std::move(name), w.prop, w.dark) : LavaVent(w, std::move(name));
        case Theme::Void: return first ? CrystalSpire(w, std::move(name)) : Obelisk(w, std::move(name));
        case Theme::Swamp: return first ? Reeds(w, std::move(name)) : Stump(w, std::move(name));
        case Theme::Coast: return first ? Palm(w, std::move(name)) : Shell(w, std::move(name));
        case Theme::Ruins: return first ? Column(w, std::move(name)) : Urn(w, std::move(name));
        case Theme::Caverns: return first ? Stalagmite(w, std::move(name)) : Mushrooms(w, std::move(name));
        case Theme::Foundry: return first ? Crate(w, std::move(name)) : Pylon(w, std::move(name));
    }
    // Reached when the theme matches no case: a plain rock in the look's own colours, so the
    // caller still gets a sprite.
    return Rock(std::move(name), w.path, w.dark);
}

// A ground slab for each look, for tiled paths and platforms.
Sprite GroundTile(int look) {
    const WorldPalette& w = Look(look);
    Canvas c(64, 64);
    // Stops 1 pixel short of the canvas on each side, and the corners outside the rounding stay
    // clear.
    c.Fill(RoundRect({1, 1, 62, 62}, 8), Paint::Vertical(1, Shade(w.path, -0.12f), 63, Shade(w.path, 0.15f)));
    c.Stroke(RoundRect({2, 2, 60, 60}, 7), 2.f, Shade(w.path, 0.35f).WithAlpha(0.8f));
    for (int i = 0; i < 5; ++i) {
        // The last argument separates x, y and size, so they don't repeat one another. A hash from
        // 0 to 1 gives a position from 8 to 56; with the largest radius, 3.5, a spot ends at 59.5,
        // inside the slab.
        const float x = 8 + Hash01(i, look, 11) * 48, y = 8 + Hash01(i, look, 12) * 48;
        c.Fill(Circle({x, y}, 1.5f + Hash01(i, look, 13) * 2.f), Shade(w.path, 0.25f).WithAlpha(0.6f));
    }
    return MakeSprite(TileName(look), c);
}

// The generators hold only numbers and look up the palette when they run.
void RegisterPropArt(SpriteLibrary& lib) {
    // A world's props and ground are shown with it only: each is drawn when its world is, never ahead.
    for (int look = 0; look < LookCount(); ++look) {
        // The captures are copies because the generator runs after the loop has moved on;
        // references would point at counters that are gone.
        for (int which = 0; which < 2; ++which)
            lib.RegisterOnDemand(PropName(look, which), [look, which] { return Prop(look, which); });
        lib.RegisterOnDemand(TileName(look), [look] { return GroundTile(look); });
    }
}

}  // namespace game::art
