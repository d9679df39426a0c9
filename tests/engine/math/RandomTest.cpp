/*
 * Fixes the random sequence bit for bit and checks how raw bits become floats and integers.
 * NextBits supplies 32-bit words; UnitFromBits maps a word to 0 to 1 with both ends included, and
 * RangeFromUnit stretches that over a float range. Float ranges are closed, while integer ranges
 * leave out their upper bound. The generator is static and shared, so each test that draws from it
 * seeds it first, and the order of calls after seeding matters.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(Random, GeneratorIsTheStandardMersenneTwister) {
    // The standard fixes the 10000th output of a default-seeded mt19937.
    Random::InitState(5489u);
    std::uint32_t bits = 0;
    for (int i = 0; i < 10000; ++i) bits = Random::NextBits();
    EXPECT_EQ(bits, 4123659995u);
}

TEST(Random, SameSeedSameSequence) {
    // The three kinds of draw are mixed in one sequence, so a change in how many words one of them
    // consumes also shifts the values after it.
    auto draw = [](std::uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(Random::Value());
            out.push_back(Random::Range(-5.f, 5.f));
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return out;
    };
    EXPECT_EQ(draw(99), draw(99));
    EXPECT_NE(draw(99), draw(100));
}

TEST(Random, SequenceIsPinnedAcrossPlatforms) {
    // Golden values: a change here changes every seeded run (and every recorded e2e script).
    Random::InitState(42);
    EXPECT_EQ(Random::NextBits(), 1608637542u);
    // The second word loses its low 8 bits and is divided by 2^24 - 1, the largest 24-bit value.
    EXPECT_EQ(Random::Value(), static_cast<float>(3421126067u >> 8) / 16777215.f);
    // Reseeding and dropping two words puts the third word under the integer range and the fourth
    // under the float range below.
    Random::InitState(42);
    Random::NextBits();
    Random::NextBits();
    // 4083286876 % 10 == 6; no rejection for a span of 10 with these bits.
    EXPECT_EQ(Random::Range(0, 10), 6);
    EXPECT_EQ(Random::Range(90.f, 350.f),
              Random::RangeFromUnit(90.f, 350.f, static_cast<float>(787846414u >> 8) / 16777215.f));
}

TEST(Random, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0u), 0.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFu), 0.f);  // only the top 24 bits count
    EXPECT_EQ(Random::UnitFromBits(0x100u), 1.f / 16777215.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.f);
    // 0xFFFFFEFF keeps 16777214 after the shift, one step short of the top, and must not round up
    // to 1.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.f);
}

TEST(Random, RangeMappingHitsEndsExactly) {
    struct Case { float min, max; };
    // In the last pair, max - min overflows float to infinity, so a plain min + (max - min) * t
    // would fail the finite check below.
    for (Case c : {Case{0.1f, 0.7f}, Case{90.f, 350.f}, Case{-3.3f, 1e-7f}, Case{50.f, 200.f},
                   Case{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}}) {
        EXPECT_EQ(Random::RangeFromUnit(c.min, c.max, 0.f), c.min);
        EXPECT_EQ(Random::RangeFromUnit(c.min, c.max, 1.f), c.max);
        const float mid = Random::RangeFromUnit(c.min, c.max, 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
        EXPECT_GE(mid, c.min);
        EXPECT_LE(mid, c.max);
        // The largest unit value below 1 is where rounding is most likely to push a result past
        // max.
        const float almost = Random::RangeFromUnit(c.min, c.max, Random::UnitFromBits(0xFFFFFEFFu));
        EXPECT_LE(almost, c.max);
    }
    EXPECT_EQ(Random::RangeFromUnit(90.f, 350.f, 0.5f), 220.f);
    // Reversed bounds stay between them.
    const float r = Random::RangeFromUnit(5.f, 1.f, 0.25f);
    // Exact interpolation would give 4; the test asks only that the result lie between the bounds.
    EXPECT_GE(r, 1.f);
    EXPECT_LE(r, 5.f);
}

TEST(Random, ValueStaysInTheClosedUnitRange) {
    Random::InitState(3);
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
    }
    // With 100000 draws the mean's standard error is about 0.0009, so 0.01 leaves wide room for
    // chance while still exposing a skewed mapping.
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(Random, FloatRangeOfTwoAdjacentFloatsGivesBothAndNothingElse) {
    // The narrowest closed range with two ends: a correct closed mapping returns both ends and
    // never strays outside, however the rounding falls.
    const float lo = 1.f;
    const float hi = std::nextafter(1.f, 2.f);
    Random::InitState(11);
    int los = 0, his = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? los : his)++;
    }
    EXPECT_GT(los, 0);
    EXPECT_GT(his, 0);
}

TEST(Random, FloatRangeOfOnePointGivesThatPoint) {
    Random::InitState(5);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Range(0.f, 0.f), 0.f);
        ASSERT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    }
}

TEST(Random, FloatRangeStaysInside) {
    Random::InitState(8);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(90.f, 350.f);
        ASSERT_GE(v, 90.f);
        ASSERT_LE(v, 350.f);
    }
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValue) {
    Random::InitState(21);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // The two assertions above also guard this index, since they leave the test before a stray
        // value could write outside the array.
        ++counts[v];
    }
    // Each value is due 1000 times with a standard deviation near 26, so 120 is more than four
    // deviations.
    for (int c : counts) EXPECT_NEAR(c, 1000, 120);

    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Random::Range(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
}

TEST(Random, IntRangeOfOneValueAndEmptyRangeGiveMin) {
    Random::InitState(1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Range(4, 5), 4);
        // A range with max at or below min returns min. The INT_MAX, INT_MIN case adds bounds
        // whose difference does not fit in an int.
        ASSERT_EQ(Random::Range(5, 5), 5);
        ASSERT_EQ(Random::Range(5, 3), 5);
        ASSERT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    }
}

TEST(Random, IntRangeOverTheWholeIntRange) {
    Random::InitState(77);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, too wide for a signed 32-bit count. Seeing both signs shows that
        // the range was not cut to one half.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

}  // namespace
}  // namespace engine
