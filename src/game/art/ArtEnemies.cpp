// The enemies, all facing right (a negative x scale turns them round): a walker with a club, a
// fast runner, a ranged caster, each with walk and attack frames, and a big boss built from
// parts (body and arm) for procedural motion.
#include <cmath>
#include <string>

#include "game/art/ArtCatalog.h"

namespace game::art {

using namespace palette;

namespace {

// Draws the enemies in code on small canvases and gives the sprite library one function per
// picture. The walker, runner and caster each have a single drawing function for all their frames:
// RegisterFrames passes it a walk index or an attack index, with -1 for the one not in use, and
// the function turns the index into offsets and angles. The boss takes no index; its body and arm
// are separate pictures that are also combined into one still. Coordinates are pixels with y
// growing downwards, and later fills cover earlier ones, so the order of calls is the depth order.
constexpr float kPi = Mathf::PI;
constexpr float kLine = 3.f;

// Because y grows downwards, 0 degrees points right, 90 down and -90 up. From {60, 56}, -90
// degrees and length 40 give {60, 16}.
Vector2 Polar(Vector2 from, float degrees, float length) {
    const float a = degrees * kPi / 180.f;
    return {from.x + std::cos(a) * length, from.y + std::sin(a) * length};
}

void Eye(Canvas& c, Vector2 at, float r, Color pupil = kInk) {
    c.FillOutlined(Circle(at, r), Paint::Solid(kWhite), 2.f, kInk);
    // The pupil sits right of centre, which makes the eye look the way the enemy faces. Its far
    // edge lies at about 0.86 r, so it stays within the white.
    c.Fill(Circle({at.x + r * 0.35f, at.y + r * 0.1f}, r * 0.5f), pupil);
    c.Fill(Circle({at.x + r * 0.15f, at.y - r * 0.25f}, r * 0.18f), kWhite);
}

void Club(Canvas& c, Vector2 hand, float degrees) {
    const Vector2 tip = Polar(hand, degrees, 28);
    c.FillOutlined(Capsule(hand, tip, 3.4f), Paint::Solid(Color::FromHexRGB(0x8a5a34)), kLine, kInk);
    c.FillOutlined(Circle(tip, 8.5f), Paint::Radial({tip.x - 2, tip.y - 2}, 10, Color::FromHexRGB(0xc08a55),
                                                     Color::FromHexRGB(0x6e4325)),
                   kLine, kInk);
    // The studs are placed relative to the club's own angle, so they turn with it through the
    // swing. At 7 from the tip they sit just inside the head's radius of 8.5.
    for (float a : {-40.f, 50.f, 140.f}) c.Fill(Circle(Polar(tip, degrees + a, 7.f), 1.6f), kCream);
}

// Walker: a round green brute with a club. Walk phase 0..3, or an attack pose 0..2.
Canvas Walker(int walk, int attack) {
    Canvas c(96, 96);
    const Color skin = Color::FromHexRGB(0x74c95a), skinDark = Color::FromHexRGB(0x3f8a3c);
    // Four walk frames make one full cycle in quarter turns, so s runs 0, 1, 0, -1. Frames 0 and 2
    // are the passing pose and 1 and 3 are opposite strides. With walk at -1 the phase is 0, so
    // the idle picture matches walk frame 0.
    const float phase = walk >= 0 ? walk * kPi / 2.f : 0.f;
    // The absolute value lifts the body once per step, twice in a cycle: 0, 3, 0, 3 pixels.
    const float bob = walk >= 0 ? std::fabs(std::sin(phase)) * 3.f : 0.f;
    // The attack leans back by 2, then forward by 1 and by 5. The comparison in the last term
    // yields 0 for attack -1, so walking and idling have no lean.
    const float lean = attack == 2 ? 5.f : (attack == 1 ? 1.f : -2.f * (attack == 0));
    const float s = std::sin(phase);

    c.Fill(Ellipse({38, 88}, 24, 5), kShadow);
    // Feet swing in opposite phase and lift in turn.
    const Vector2 footA{30 + s * 7, 84 - std::max(0.f, s) * 4}, footB{46 - s * 7, 84 - std::max(0.f, -s) * 4};
    for (Vector2 f : {footA, footB})
        c.FillOutlined(Ellipse(f, 8, 5), Paint::Solid(skinDark), kLine, kInk);

    const Vector2 centre{36 + lean, 56 - bob};
    // The club is carried at -75, drawn back over the head to -140, then brought through -80 down
    // to 25. In that last pose the club head is centred near x 84 and reaches about 93 of the 96
    // pixels, so a longer club or a deeper lean needs a wider canvas.
    const float clubAngle = attack < 0 ? -75.f : (attack == 0 ? -140.f : (attack == 1 ? -80.f : 25.f));
    const Vector2 hand{centre.x + 18, centre.y + 4};

    const Shape body = Ellipse(centre, 23, 25);
    // The ears are joined to the body before filling so that one outline runs round the whole
    // silhouette, with no ink line where they meet. The gradient starts at the tip of the taller
    // ear and follows the centre as it bobs and leans.
    c.FillOutlined(Union(body, Union(Polygon({{centre.x - 14, centre.y - 18}, {centre.x - 20, centre.y - 34}, {centre.x - 4, centre.y - 23}}),
                                      Polygon({{centre.x + 6, centre.y - 23}, {centre.x + 14, centre.y - 36}, {centre.x + 16, centre.y - 18}}))),
                   Paint::Vertical(centre.y - 36, Shade(skin, -0.2f), centre.y + 25, skinDark), kLine, kInk);
    c.Fill(Ellipse({centre.x - 2, centre.y + 8}, 14, 12), Color(1, 1, 1, 0.18f));
    Eye(c, {centre.x + 8, centre.y - 6}, 6.5f);
    c.Fill(Capsule({centre.x + 2, centre.y - 15}, {centre.x + 15, centre.y - 12}, 1.8f), kInk);
    const float mouthOpen = attack == 2 ? 4.f : 1.5f;
    c.Fill(Ellipse({centre.x + 12, centre.y + 8}, 5, mouthOpen), kInk);
    Club(c, hand, clubAngle);
    // The fist comes after the club to cover the end of the handle, so the club looks gripped.
    c.FillOutlined(Circle(hand, 5.5f), Paint::Solid(skin), 2.f, kInk);
    return c;
}

// Runner: a low, quick beetle with six legs and a horn.
Canvas Runner(int walk, int attack) {
    Canvas c(96, 68);
    const Color shell = Color::FromHexRGB(0xff7a45), shellDark = Color::FromHexRGB(0xb8402a);
    const float phase = walk >= 0 ? walk * kPi / 2.f : 0.f;
    const float reach = attack == 1 ? 6.f : (attack == 0 ? -2.f : 0.f);

    c.Fill(Ellipse({44, 62}, 30, 5), kShadow);
    for (int i = 0; i < 3; ++i) {
        const float x = 26 + i * 16;
        // The legs are about 119 degrees apart in the cycle, so they never swing together. The
        // offset also applies at phase 0, which leaves the legs spread in the idle and attack
        // frames too.
        const float swing = std::sin(phase + i * kPi * 0.66f) * 5.f;
        const Vector2 foot{x + swing - 3, 60};
        c.Fill(Capsule({x, 42}, foot, 2.8f), kInk);
        c.Fill(Capsule(foot, {foot.x + 4, foot.y}, 2.2f), kInk);
    }
    const Vector2 head{64 + reach, 38};
    // Mandibles open for the bite.
    const float jaw = attack == 1 ? 14.f : 5.f;
    c.FillOutlined(Polygon({{head.x + 6, head.y + 2}, {head.x + 18, head.y + 2 - jaw * 0.4f}, {head.x + 10, head.y + 6}}),
                   Paint::Solid(kCreamDark), 2, kInk);
    c.FillOutlined(Polygon({{head.x + 6, head.y + 6}, {head.x + 18, head.y + 6 + jaw * 0.4f}, {head.x + 10, head.y + 3}}),
                   Paint::Solid(kCreamDark), 2, kInk);
    c.FillOutlined(Circle(head, 11), Paint::Solid(Color::FromHexRGB(0x4a2f3f)), kLine, kInk);
    Eye(c, {head.x + 3, head.y - 3}, 4.5f, kRed);
    const Shape body = Ellipse({38, 36}, 27, 17);
    c.FillOutlined(body, Paint::Vertical(19, Shade(shell, -0.25f), 53, shellDark), kLine, kInk);
    c.Fill(Capsule({18, 32}, {58, 26}, 2.f), Color(0, 0, 0, 0.25f));
    c.Fill(Ellipse({32, 27}, 12, 5), Color(1, 1, 1, 0.3f));
    c.FillOutlined(Polygon({{46, 22}, {60, 6}, {56, 24}}), Paint::Solid(kCream), 2.5f, kInk);
    return c;
}

// Caster: a hooded figure with a staff; the orb flares in the attack.
Canvas Caster(int walk, int attack) {
    Canvas c(96, 96);
    const Color robe = Color::FromHexRGB(0x7b5cd6), robeDark = Color::FromHexRGB(0x45318f);
    // The sway goes only into the hem's x values, 0, 3, 0, -3 over the four frames, so the gown
    // swings from fixed shoulders.
    const float sway = walk >= 0 ? std::sin(walk * kPi / 2.f) * 3.f : 0.f;
    const float tilt = attack < 0 ? 0.f : attack * 14.f;

    c.Fill(Ellipse({42, 90}, 24, 5), kShadow);
    const Vector2 hand{60, 56};
    // Staff, leaning towards the target as the spell goes off.
    const Vector2 top = Polar(hand, -90.f + tilt, 40), bottom = Polar(hand, 90.f + tilt, 30);
    c.FillOutlined(Capsule(bottom, top, 2.8f), Paint::Solid(Color::FromHexRGB(0x8a5a34)), kLine, kInk);
    // The radius is 10 at rest and 12, 18, 24 through the attack. The gradient reaches zero alpha
    // at this same radius, so the glow has no hard edge.
    const float glow = attack < 0 ? 10.f : 12.f + attack * 6.f;
    c.Fill(Circle(top, glow), Paint::Radial(top, glow, Color(0.7f, 1.f, 1.f, 0.9f), Color(0.3f, 0.8f, 1.f, 0.f)));
    c.FillOutlined(Circle(top, 6), Paint::Radial({top.x - 2, top.y - 2}, 7, kWhite, kGem), 2, kInk);

    const Shape gown = Polygon({{30, 38}, {52, 38}, {62 + sway, 86}, {20 + sway, 86}});
    c.FillOutlined(gown, Paint::Vertical(38, Shade(robe, -0.15f), 86, robeDark), kLine, kInk);
    c.Fill(Polygon({{40, 40}, {44, 40}, {48 + sway, 86}, {38 + sway, 86}}), Color(1, 1, 1, 0.15f));
    const Vector2 head{42, 28};
    const Shape hood = Union(Circle(head, 15), Polygon({{27, 30}, {34, 8}, {52, 16}, {57, 32}}));
    c.FillOutlined(hood, Paint::Vertical(8, Shade(robe, -0.1f), 44, robeDark), kLine, kInk);
    c.Fill(Circle({head.x + 3, head.y + 3}, 10), Color::FromHexRGB(0x1b1430));
    for (float x : {head.x + 1, head.x + 8})
        c.Fill(Circle({x, head.y + 2}, attack == 2 ? 2.8f : 2.2f), Color::FromHexRGB(0x9ff6ff));
    c.FillOutlined(Circle(hand, 4.5f), Paint::Solid(Color::FromHexRGB(0xf2c7a0)), 2, kInk);
    return c;
}

// Boss body: a horned stone giant; arms are separate parts that swing and punch.
Canvas BossBody() {
    Canvas c(160, 152);
    const Color stone = Color::FromHexRGB(0x9b6b8c), stoneDark = Color::FromHexRGB(0x5a3552);
    c.Fill(Ellipse({80, 142}, 56, 9), kShadow);
    for (float x : {56.f, 104.f})
        c.FillOutlined(RoundRect({x - 16, 112, 32, 32}, 10), Paint::Solid(stoneDark), kLine, kInk);
    // The horns go down before the body, which covers their roots; the feet above are tucked under
    // it in the same way.
    const Shape horns = Union(Polygon({{44, 40}, {24, 6}, {60, 30}}), Polygon({{116, 40}, {136, 6}, {100, 30}}));
    c.FillOutlined(horns, Paint::Vertical(6, kCream, 40, kCreamDark), kLine, kInk);
    const Shape body = Union(RoundRect({24, 28, 112, 96}, 40), Ellipse({80, 96}, 58, 34));
    c.FillOutlined(body, Paint::Vertical(28, Shade(stone, -0.2f), 130, stoneDark), kLine, kInk);
    // The highlight is cut to the body's outline, so it stays right if the body's shape is
    // changed.
    c.Fill(Intersect(body, Ellipse({64, 50}, 40, 22)), Color(1, 1, 1, 0.15f));
    // Cracks and a glowing core.
    c.Fill(Capsule({40, 80}, {50, 92}, 1.5f), Color(0, 0, 0, 0.3f));
    c.Fill(Capsule({118, 70}, {110, 86}, 1.5f), Color(0, 0, 0, 0.3f));
    c.Fill(Circle({80, 96}, 14), Paint::Radial({80, 96}, 14, Color::FromHexRGB(0xffe38a), Color(1.f, 0.45f, 0.2f, 0.f)));
    c.FillOutlined(RegularPolygon({80, 96}, 6, 7, 0.f), Paint::Solid(kOrange), 2, kInk);
    // Face, turned a little to the right.
    c.FillOutlined(RoundRect({70, 44, 56, 24}, 10), Paint::Solid(Color::FromHexRGB(0x2a1830)), 2, kInk);
    for (float x : {86.f, 110.f}) {
        c.Fill(Circle({x, 55}, 8), Paint::Radial({x, 55}, 8, Color::FromHexRGB(0xfff3a0), Color(1.f, 0.5f, 0.2f, 0.f)));
        c.Fill(Circle({x, 55}, 3.5f), Color::FromHexRGB(0xfff8d0));
    }
    c.Fill(Polygon({{80, 76}, {122, 74}, {116, 84}, {86, 84}}), kInk);
    for (float x : {90.f, 100.f, 110.f}) c.Fill(Polygon({{x, 75}, {x + 6, 75}, {x + 3, 81}}), kWhite);
    return c;
}

// The shoulder is the capsule's upper end at {30, 14} on a 60 by 88 canvas. The pivot given in
// RegisterEnemyArt is worked out from these numbers, so they must change together.
Canvas BossArm() {
    Canvas c(60, 88);
    const Color stone = Color::FromHexRGB(0x9b6b8c), stoneDark = Color::FromHexRGB(0x5a3552);
    c.FillOutlined(Capsule({30, 14}, {30, 58}, 12), Paint::Vertical(4, stone, 70, stoneDark), kLine, kInk);
    c.FillOutlined(Circle({30, 66}, 17), Paint::Radial({25, 60}, 20, Shade(stone, -0.2f), stoneDark), kLine, kInk);
    for (float x : {22.f, 30.f, 38.f}) c.Fill(Capsule({x, 70}, {x, 78}, 1.3f), Color(0, 0, 0, 0.35f));
    c.Fill(Box({20, 30, 20, 4}), Color(0, 0, 0, 0.2f));
    return c;
}

// Combines the two boss parts into one still picture on a canvas of the body's size. The offsets
// put the shoulders at {32, 62} and {128, 66} and keep both arms inside the canvas.
Canvas BossWhole() {
    Canvas c(160, 152);
    const Canvas body = BossBody(), arm = BossArm();
    // Arms at the shoulders, the back one darker, then the body over them.
    auto stamp = [&c](const Canvas& part, int ox, int oy, float dim) {
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const Color p = part.At(x, y);
                // Empty pixels add nothing, and skipping them also avoids dividing by zero below.
                if (p.a <= 0.f) continue;
                // Canvas colours are multiplied by their alpha, so they are divided by it before
                // being blended with that alpha as coverage; otherwise soft edges would darken
                // twice. A stored red of 0.25 at alpha 0.5 is really 0.5, and a dim of 0.7 makes
                // it 0.35. The dimming leaves alpha alone, so the darker arm is still solid.
                c.Blend(ox + x, oy + y, {p.r / p.a * dim, p.g / p.a * dim, p.b / p.a * dim, 1.f}, p.a);
            }
    };
    stamp(arm, 2, 48, 0.7f);
    // The body goes between the arms: it covers part of the back one, and the front one is stamped
    // over it.
    stamp(body, 0, 0, 1.f);
    stamp(arm, 98, 52, 1.f);
    return c;
}

// Builds names such as enemy_walker_walk_0 and registers the walk frames, the attack frames and
// one idle frame. The frame counts must match the poses that the drawing function tells apart.
void RegisterFrames(SpriteLibrary& lib, const std::string& kind, Canvas (*draw)(int, int), int walkFrames,
                    int attackFrames) {
    for (int i = 0; i < walkFrames; ++i) {
        const std::string name = "enemy_" + kind + "_walk_" + std::to_string(i);
        // Capturing by value gives the function its own name, index and drawing pointer, so it
        // stays valid after this loop and call have ended.
        lib.Register(name, [=] { return MakeSprite(name, draw(i, -1)); });
    }
    for (int i = 0; i < attackFrames; ++i) {
        const std::string name = "enemy_" + kind + "_attack_" + std::to_string(i);
        lib.Register(name, [=] { return MakeSprite(name, draw(-1, i)); });
    }
    const std::string idle = "enemy_" + kind + "_idle";
    lib.Register(idle, [=] { return MakeSprite(idle, draw(-1, -1)); });
}

}  // namespace

void RegisterEnemyArt(SpriteLibrary& lib) {
    RegisterFrames(lib, "walker", Walker, 4, 3);
    RegisterFrames(lib, "runner", Runner, 4, 2);
    // The caster's frames are registered under the kind shooter, so their names begin with
    // enemy_shooter.
    RegisterFrames(lib, "shooter", Caster, 4, 3);
    lib.Register("enemy_boss_body", [] { return MakeSprite("enemy_boss_body", BossBody()); });
    // The arm turns about its shoulder, near the top of the image.
    lib.Register("enemy_boss_arm", [] { return MakeSprite("enemy_boss_arm", BossArm(), 100, {0.5f, 1.f - 14.f / 88.f}); });
    lib.Register("enemy_boss", [] { return MakeSprite("enemy_boss", BossWhole()); });
}

}  // namespace game::art
