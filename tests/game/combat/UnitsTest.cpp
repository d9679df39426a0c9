/*
 * Checks the conversions from design units to world units: range scales by 0.054, speed by 0.05,
 * and zero stays exactly zero.
 */
#include "game/combat/Units.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(Units, ConvertToWorld) {
    EXPECT_FLOAT_EQ(RangeUnitsToWorld(25.f), 1.35f);
    EXPECT_FLOAT_EQ(RangeUnitsToWorld(10.f), 0.54f);
    EXPECT_EQ(RangeUnitsToWorld(0.f), 0.f);
    EXPECT_FLOAT_EQ(SpeedUnitsToWorld(20.f), 1.f);
    EXPECT_FLOAT_EQ(SpeedUnitsToWorld(3.f), 0.15f);
    static_assert(SpeedUnitsToWorld(0.f) == 0.f);
}

}  // namespace
}  // namespace game
