/*
 * Checks the easing curves, which map progress from 0 to 1 onto an eased fraction. Chosen points
 * are compared with a table of expected values, and properties shared by many curves are checked
 * in loops over the Ease values. The curve's name is added to failure messages, since one test
 * covers many curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// One point of one curve. For example, OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InExpo at
// 0.5 is 2 to the power -5, or 1/32.
struct EaseCase {
    Ease ease;
    double t;
    double expected;
};

// Values worked out by hand from the curves' definitions.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3, 0.3},
    {Ease::InSine, 0.5, 1.0 - std::sqrt(0.5)},
    {Ease::OutSine, 0.5, std::sqrt(0.5)},
    {Ease::InOutSine, 0.25, (1.0 - std::sqrt(0.5)) / 2.0},
    {Ease::InOutSine, 0.5, 0.5},
    {Ease::InOutSine, 0.75, (1.0 + std::sqrt(0.5)) / 2.0},
    {Ease::InQuad, 0.5, 0.25},
    {Ease::OutQuad, 0.5, 0.75},
    {Ease::OutQuad, 0.25, 0.4375},
    {Ease::InOutQuad, 0.25, 0.125},
    {Ease::InOutQuad, 0.75, 0.875},
    {Ease::InCubic, 0.5, 0.125},
    {Ease::OutCubic, 0.5, 0.875},
    {Ease::InOutCubic, 0.25, 0.0625},
    {Ease::InQuart, 0.5, 0.0625},
    {Ease::OutQuart, 0.5, 0.9375},
    {Ease::InExpo, 0.5, 1.0 / 32.0},
    {Ease::OutExpo, 0.5, 1.0 - 1.0 / 32.0},
    {Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
    {Ease::OutBack, 0.5, 1.0 - 2.70158 * 0.125 + 1.70158 * 0.25},  // overshoots past 1
    {Ease::OutBounce, 0.5, 0.765625},
    {Ease::InBounce, 0.5, 0.234375},
};

// Kept by hand: a new Ease value is not covered by the end-point test until it is added here.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                         Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                         Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
                         Ease::InOutExpo, Ease::InBack,     Ease::OutBack,    Ease::InOutBack, Ease::InBounce,
                         Ease::OutBounce, Ease::InOutBounce};

}  // namespace

TEST(Ease, CurvesAtChosenPoints) {
    for (const auto& c : kCases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-9) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : kAll) {
        // Compared exactly, without a tolerance, because a bare formula can miss its ends: 2^(10t
        // - 10) gives about 0.001 at t = 0, not 0.
        EXPECT_EQ(EvaluateEase(ease, 0.0), 0.0) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0), 1.0) << EaseName(ease);
        // Outside the loop the curve holds its ends.
        EXPECT_EQ(EvaluateEase(ease, -0.5), 0.0) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5), 1.0) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, std::nan("")), 0.0) << EaseName(ease);
    }
}

// Point symmetry about (0.5, 0.5): the values at t and 1 - t add up to 1. For InOutQuad, 0.02 at
// 0.1 pairs with 0.98 at 0.9.
TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                      Ease::InOutBack, Ease::InOutBounce})
        for (double t : {0.1, 0.3, 0.45})
            EXPECT_NEAR(EvaluateEase(ease, t) + EvaluateEase(ease, 1.0 - t), 1.0, 1e-9) << EaseName(ease) << " at " << t;
}
