#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

namespace engine::testing {

// Each coordinate within `tolerance` (world units); a failure names the coordinate.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace engine::testing
