/*
 * Pins down how numbers become 32-bit integers and how chance rolls are decided. Conversions and
 * saturating arithmetic share one policy: results outside the range clamp to INT32_MIN or
 * INT32_MAX, and NaN becomes 0. Rounding from double has its own table of cases, because it passes
 * through float first and that changes some answers. The Chance tests depend on the shared Random
 * generator, so they seed it before drawing and compare against its sequence.
 */
#include "engine/math/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/CaseName.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

using testing::CaseName;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The why text does double duty: CaseName turns it into the test's name, and the stream operator
// prints it when a case fails.
struct RoundCase {
    double input;
    std::int32_t expected;
    const char* why;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as RoundCase.
std::ostream& operator<<(std::ostream& os, const RoundCase& c) {
    return os << c.why << " (" << c.input << " -> " << c.expected << ")";
}

class RoundToIntTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntTest, NarrowsToFloatThenRoundsHalvesToEven) {
    EXPECT_EQ(RoundToInt(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToIntTest,
    ::testing::Values(
        RoundCase{0.0, 0, "zero"},
        RoundCase{0.4, 0, "below a half"},
        RoundCase{0.5, 0, "half to even zero"},
        RoundCase{0.6, 1, "above a half"},
        RoundCase{1.5, 2, "half to even two"},
        RoundCase{2.5, 2, "half to even two from above"},
        RoundCase{3.5, 4, "half to even four"},
        RoundCase{-0.5, 0, "negative half to zero"},
        RoundCase{-1.5, -2, "negative half to even"},
        RoundCase{-2.5, -2, "negative half to even from below"},
        RoundCase{-3.5, -4, "negative half to even four"},
        RoundCase{2.4999, 2, "just below a half"},
        RoundCase{2.5000000001, 2, "a double above 2.5 narrows to exactly 2.5"},
        RoundCase{3.4999999999, 4, "a double below 3.5 narrows to exactly 3.5"},
        RoundCase{-2.5000000001, -2, "negative double narrowing to a half"},
        RoundCase{16777217.0, 16777216, "an odd integer beyond float precision narrows"},
        RoundCase{2147483520.0, 2147483520, "largest float below 2^31"},
        RoundCase{2147483647.0, INT32_MAX, "INT32_MAX narrows to 2^31 and clamps"},
        RoundCase{-2147483648.0, INT32_MIN, "INT32_MIN is exact"},
        RoundCase{-2147483904.0, INT32_MIN, "next float below INT32_MIN clamps"},
        RoundCase{1e20, INT32_MAX, "far above the range"},
        RoundCase{-1e20, INT32_MIN, "far below the range"},
        RoundCase{1e300, INT32_MAX, "beyond the float range"},
        RoundCase{-1e300, INT32_MIN, "beyond the float range, negative"},
        RoundCase{kInf, INT32_MAX, "plus infinity"},
        RoundCase{-kInf, INT32_MIN, "minus infinity"},
        RoundCase{kNaN, 0, "NaN"}),
    [](const auto& info) { return CaseName(info.param.why); });

TEST(RoundToIntFloat, SameRulesWithoutNarrowing) {
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    // This is the largest float below 1.5, so it is no tie and must go down.
    EXPECT_EQ(RoundToInt(1.49999988f), 1);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::infinity()), INT32_MAX);
    EXPECT_EQ(RoundToInt(-std::numeric_limits<float>::infinity()), INT32_MIN);
    EXPECT_EQ(RoundToInt(3e9f), INT32_MAX);
    EXPECT_EQ(RoundToInt(-3e9f), INT32_MIN);
}

TEST(TruncAndFloor, GuardedLikeRounding) {
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(FloorToInt(-2.1), -3);
    EXPECT_EQ(FloorToInt(59.99f), 59);
    EXPECT_EQ(TruncToInt(kNaN), 0);
    EXPECT_EQ(FloorToInt(kNaN), 0);
    // Truncation brings this to 2147483647, which still fits; the next line's 2^31 is the first
    // value that has to clamp.
    EXPECT_EQ(TruncToInt(2147483647.9), INT32_MAX);
    EXPECT_EQ(TruncToInt(2147483648.0), INT32_MAX);
    EXPECT_EQ(TruncToInt(-2147483648.9), INT32_MIN);
    // The floor is -2147483649, one below the range, so this clamps, whereas truncating
    // -2147483648.9 above lands exactly on INT32_MIN.
    EXPECT_EQ(FloorToInt(-2147483648.5), INT32_MIN);
    EXPECT_EQ(TruncToInt(kInf), INT32_MAX);
    EXPECT_EQ(FloorToInt(-kInf), INT32_MIN);
}

TEST(Saturating, AddClampsAtBothEnds) {
    EXPECT_EQ(SatAdd(2, 3), 5);
    EXPECT_EQ(SatAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SatAdd(INT32_MAX, INT32_MAX), INT32_MAX);
    EXPECT_EQ(SatAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SatAdd(INT32_MIN, INT32_MIN), INT32_MIN);
    // The operands are the two extremes but their sum is in range, so nothing may clamp.
    EXPECT_EQ(SatAdd(INT32_MAX, INT32_MIN), -1);
    EXPECT_EQ(SatAdd(INT32_MAX - 1, 1), INT32_MAX);
}

TEST(Saturating, SubClampsAtBothEnds) {
    EXPECT_EQ(SatSub(2, 3), -1);
    EXPECT_EQ(SatSub(INT32_MIN, 1), INT32_MIN);
    // 0 - INT32_MIN is 2^31, one too many, and clamps. Starting from -1 on the next line gives
    // exactly INT32_MAX with no clamping, so negating the right operand first would not do:
    // INT32_MIN has no 32-bit negative.
    EXPECT_EQ(SatSub(0, INT32_MIN), INT32_MAX);
    EXPECT_EQ(SatSub(-1, INT32_MIN), INT32_MAX);
    EXPECT_EQ(SatSub(INT32_MAX, -1), INT32_MAX);
    EXPECT_EQ(SatSub(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(Saturating, MulClampsAtBothEnds) {
    EXPECT_EQ(SatMul(25, 4), 100);
    EXPECT_EQ(SatMul(-7, 6), -42);
    // The true product is 2^32, whose low 32 bits are all zero; a wrapped multiplication would
    // give 0 here.
    EXPECT_EQ(SatMul(65536, 65536), INT32_MAX);
    EXPECT_EQ(SatMul(-65536, 65536), INT32_MIN);
    EXPECT_EQ(SatMul(65536, 32768), INT32_MAX);    // 2^31, one past the top
    EXPECT_EQ(SatMul(-65536, 32768), INT32_MIN);   // -2^31 is exact, not clamped
    EXPECT_EQ(SatMul(-65536, 32769), INT32_MIN);
    EXPECT_EQ(SatMul(INT32_MIN, -1), INT32_MAX);
    EXPECT_EQ(SatMul(INT32_MIN, INT32_MIN), INT32_MAX);
    EXPECT_EQ(SatMul(INT32_MAX, 0), 0);
}

// Signed overflow is not allowed in a constant expression, so these lines also fail to compile if
// a helper overflows on the way to its clamped result.
TEST(Saturating, IsConstexpr) {
    static_assert(SatAdd(INT32_MAX, 1) == INT32_MAX);
    static_assert(SatSub(INT32_MIN, 1) == INT32_MIN);
    static_assert(SatMul(1 << 20, 1 << 20) == INT32_MAX);
}

TEST(Saturating, MulByDoubleTruncatesAndClamps) {
    EXPECT_EQ(SatMul(100, 0.5), 50);
    // 1.5 is cut to 1 and -1.5 to -1, toward zero, unlike RoundToInt, which gives 2 and -2.
    EXPECT_EQ(SatMul(3, 0.5), 1);
    EXPECT_EQ(SatMul(-3, 0.5), -1);
    EXPECT_EQ(SatMul(1000, 0.9), 900);
    EXPECT_EQ(SatMul(INT32_MAX, 2.0), INT32_MAX);
    EXPECT_EQ(SatMul(INT32_MAX, -2.0), INT32_MIN);
    EXPECT_EQ(SatMul(INT32_MIN, 1.0), INT32_MIN);
    EXPECT_EQ(SatMul(1, 1e300), INT32_MAX);
    EXPECT_EQ(SatMul(1, kInf), INT32_MAX);
    EXPECT_EQ(SatMul(5, kNaN), 0);
    // Zero times infinity is NaN, so this follows the NaN rule and not the clamp.
    EXPECT_EQ(SatMul(0, kInf), 0);
}

TEST(Chance, OneAlwaysPassesAndZeroOnlyOnAnExactZeroDraw) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(Chance(1.f));
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(Chance(1.5f));
    for (int i = 0; i < 10000; ++i) ASSERT_FALSE(Chance(-0.01f));
    // Chance 0 passes only when the draw is exactly 0: one in 2^24, not in this seeded run.
    for (int i = 0; i < 10000; ++i) ASSERT_FALSE(Chance(0.f));
    // Every comparison with NaN is false, so no draw can pass.
    EXPECT_FALSE(Chance(std::numeric_limits<float>::quiet_NaN()));
}

TEST(Chance, PassesWhenTheDrawIsAtMostTheChance) {
    // A draw equal to the chance passes: chance 1 with the all-ones draw is the end case.
    EXPECT_LE(Random::UnitFromBits(0xFFFFFFFFu), 1.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.f);
    EXPECT_EQ(Random::UnitFromBits(0u), 0.f);
}

TEST(Chance, EveryCallDrawsAnew) {
    Random::InitState(1234);
    std::vector<bool> expected;
    // Records the outcome of each raw draw. After reseeding, Chance must agree call by call, which
    // holds only if it takes exactly one draw each time; a skipped or extra draw would shift the
    // rest of the sequence.
    for (int i = 0; i < 200; ++i) expected.push_back(Random::Value() <= 0.3f);
    Random::InitState(1234);
    int passed = 0;
    for (int i = 0; i < 200; ++i) {
        const bool got = Chance(0.3f);
        ASSERT_EQ(got, expected[i]) << "call " << i;
        passed += got;
    }
    // About 60 passes are expected out of 200, with a standard deviation near 6.5, so the bounds
    // are loose. They catch a comparison that is badly off in both loops.
    EXPECT_GT(passed, 30);
    EXPECT_LT(passed, 90);
}

}  // namespace
}  // namespace engine
