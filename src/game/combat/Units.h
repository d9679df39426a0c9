#pragma once

namespace game {

// Range units (as configured for turret and enemy reach) to world units.
constexpr float RangeUnitsToWorld(float r) { return r * 1.35f / 25.f; }
// Walking speed as configured to world units per second.
constexpr float SpeedUnitsToWorld(float s) { return s * 0.05f; }

}  // namespace game
