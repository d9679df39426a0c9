/*
 * Checks the small value types for vectors, colours and rectangles, along with the scalar helpers.
 * The static_asserts hold at compile time, so a type that stops being trivially copyable or an
 * operation that stops being constexpr breaks the build before any test runs. Most results are
 * compared with exact equality, which works because the inputs were picked to give exact float
 * answers; where rounding is expected, a tolerant check is used. No state is shared between tests.
 */
#include "engine/math/Vector.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

// Trivially copyable types may be copied as raw bytes; a user-written copy constructor or
// destructor would end that.
static_assert(std::is_trivially_copyable_v<Vector2>);
static_assert(std::is_trivially_copyable_v<Vector3>);
static_assert(std::is_trivially_copyable_v<Color>);
static_assert(std::is_trivially_copyable_v<Rect>);
static_assert(Vector2(1, 2) + Vector2(3, 4) == Vector2(4, 6));
static_assert(Vector3(1, 2, 3) * 2.f == Vector3(2, 4, 6));
// Exact equality works because 0xFF maps to precisely 1 and 0x00 to 0.
static_assert(Color::FromHexRGB(0xFF0000) == Color::Red());
static_assert(Mathf::Clamp01(2.f) == 1.f);

TEST(Vector2, Arithmetic) {
    Vector2 v{1, 2};
    EXPECT_EQ(v + Vector2(1, 1), Vector2(2, 3));
    EXPECT_EQ(v - Vector2(1, 1), Vector2(0, 1));
    EXPECT_EQ(v * 3.f, Vector2(3, 6));
    EXPECT_EQ(3.f * v, Vector2(3, 6));
    EXPECT_EQ(v / 2.f, Vector2(0.5f, 1));
    EXPECT_EQ(-v, Vector2(-1, -2));
    EXPECT_EQ(v * Vector2(2, 3), Vector2(2, 6));
    v += Vector2(1, 1);
    v *= 2.f;
    // (1, 2) plus (1, 1) is (2, 3), then doubled.
    EXPECT_EQ(v, Vector2(4, 6));
    EXPECT_EQ(Vector2(), Vector2::Zero());
}

TEST(Vector2, EqualityIsExact) {
    // Floats near 0.1 lie about 7e-9 apart, so adding 1e-7 gives a different value, and equality
    // has no tolerance to hide it. Negative zero still equals zero on the next line, which a
    // bytewise comparison would get wrong.
    EXPECT_NE(Vector2(0.1f, 0.f), Vector2(0.1f + 1e-7f, 0.f));
    EXPECT_EQ(Vector2(0.f, 0.f), Vector2(-0.f, 0.f));
}

TEST(Vector2, LengthsAndDirections) {
    EXPECT_EQ(Vector2(3, 4).Magnitude(), 5.f);
    EXPECT_EQ(Vector2(3, 4).SqrMagnitude(), 25.f);
    EXPECT_EQ(Vector2(0, 5).Normalized(), Vector2(0, 1));
    // A vector this short counts as having no direction and gives zero, where dividing by its
    // length would give (1, 0).
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.f);
    EXPECT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.f);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.5f), Vector2(5, 10));
    // The factor is clamped, so 2 stops at the end point and does not reach (20, 40).
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2.f), Vector2(10, 20));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {10, 0}, 3.f), Vector2(3, 0));
    // The step of 3 is longer than the distance of 1, so the result is the target itself, with no
    // overshoot.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {1, 0}, 3.f), Vector2(1, 0));
}

TEST(Vector3, ArithmeticAndConversions) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - v, Vector3::Zero());
    EXPECT_EQ(Vector3::Dot(v, {1, 0, 1}), 4.f);
    // Operand order matters: swapping the two would give the opposite vector.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3(2, 3, 6).Magnitude(), 7.f);
    EXPECT_EQ(Vector3::Distance({0, 0, 0}, {2, 3, 6}), 7.f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
    // Copy initialisation compiles only while the conversion from Vector2 is implicit; z is filled
    // with 0. The mixed addition below therefore leaves v's z at 3.
    const Vector3 widened = Vector2(1, 2);
    EXPECT_EQ(widened, Vector3(1, 2, 0));
    EXPECT_EQ(v + Vector2(1, 1), Vector3(2, 3, 3));
    EXPECT_EQ(static_cast<Vector2>(v), Vector2(1, 2));
    EXPECT_EQ(v.XY(), Vector2(1, 2));
    EXPECT_EQ(Vector3(0, 0, 1e-7f).Normalized(), Vector3::Zero());
}

TEST(Color, ConstructorsAndConstants) {
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color(1, 1, 1), Color::White());
    EXPECT_EQ(Color::FromU8(255, 0, 0), Color::Red());
    EXPECT_EQ(Color::FromU8(0, 0, 0, 0), Color::Clear());
    EXPECT_EQ(Color::FromHexRGB(0x00FF00), Color::Green());
    // The alpha sits in the lowest byte: 0x80 is 128, stored as 128 / 255.
    EXPECT_EQ(Color::FromHexRGBA(0x0000FF80), Color(0, 0, 1, 128 / 255.f));
    EXPECT_EQ(Color::ParseHex("#FFFFFF"), Color::White());
    // The leading # is optional, and eight digits carry alpha last. Five digits or a non-hex
    // character yield nullopt.
    EXPECT_EQ(Color::ParseHex("000000ff"), Color::Black());
    EXPECT_EQ(Color::ParseHex("#12345"), std::nullopt);
    EXPECT_EQ(Color::ParseHex("#12345G"), std::nullopt);
    // Each byte has to survive the trip to float and back, so the conversion to 8 bits must not
    // lose a step to rounding.
    const Color c = Color::FromHexRGB(0x3A7BD5);
    EXPECT_EQ(c.R8(), 0x3A);
    EXPECT_EQ(c.G8(), 0x7B);
    EXPECT_EQ(c.B8(), 0xD5);
    EXPECT_EQ(c.A8(), 255);
    EXPECT_EQ(Color::White().WithAlpha(0.5f).a, 0.5f);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(Color::ToU8(-1.f), 0);
    EXPECT_EQ(Color::ToU8(2.f), 255);
}

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
    const Rect r{10, 20, 100, 50};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({60, 45}));
    // The rectangle spans x 10 to 110 and y 20 to 70. Leaving out the max edges means a point on
    // the border shared by two adjoining rectangles belongs to just one.
    EXPECT_FALSE(r.Contains({110, 45}));
    EXPECT_FALSE(r.Contains({60, 70}));
    EXPECT_FALSE(r.Contains({9.99f, 45}));
    EXPECT_EQ(r.Center(), Vector2(60, 45));
    EXPECT_EQ(r.XMax(), 110.f);
    EXPECT_EQ(Rect::MinMaxRect(0, 0, 2, 3), Rect(0, 0, 2, 3));
    EXPECT_TRUE(r.Overlaps(Rect{100, 60, 20, 20}));
    // This one starts exactly at the right edge; touching is not overlapping.
    EXPECT_FALSE(r.Overlaps(Rect{110, 20, 5, 5}));
    // With negative sizes the corners are (10, 10) and (0, 0), and the area between them still
    // counts as inside.
    EXPECT_TRUE((Rect{10, 10, -10, -10}).Contains({5, 5}));
}

TEST(Mathf, Helpers) {
    EXPECT_EQ(Mathf::Clamp(5.f, 0.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::Clamp(-1.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Lerp(10.f, 20.f, 0.5f), 15.f);
    EXPECT_EQ(Mathf::Lerp(10.f, 20.f, -1.f), 10.f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.f, 20.f, 2.f), 30.f);
    EXPECT_EQ(Mathf::InverseLerp(10.f, 20.f, 15.f), 0.5f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_EQ(Mathf::MoveTowards(0.f, -10.f, 3.f), -3.f);
    EXPECT_EQ(Mathf::MoveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.001 fails
    // near 1.
    EXPECT_TRUE(Mathf::Approximately(1000000.f, 1000000.5f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
    EXPECT_FLOAT_EQ(180.f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.f);
    // Zero counts as positive, so the result here is 1 and not 0.
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-2.f), -1.f);
    EXPECT_EQ(Mathf::SmoothStep(0.f, 1.f, 0.5f), 0.5f);
}

}  // namespace
}  // namespace engine
