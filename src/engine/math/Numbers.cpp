#include "engine/math/Numbers.h"

#include <cmath>
#include <limits>

#include "engine/math/Random.h"

namespace engine {

namespace {

// An already integral value (or NaN/inf) to int32 with the guards. 2^31 is exact in both float
// and double, so the comparisons are exact.
template <typename F>
std::int32_t GuardedToInt(F integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= F(2147483648.0)) return INT32_MAX;
    if (integral < F(-2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(integral);
}

}  // namespace

std::int32_t RoundToInt(float v) {
    // nearbyint rounds in the current mode; the default mode is to nearest, halves to even.
    return GuardedToInt(std::nearbyint(v));
}

std::int32_t RoundToInt(double v) {
    // Narrowing a finite double beyond the float range is undefined; such values are far beyond
    // int32 anyway.
    if (v > double(std::numeric_limits<float>::max())) return INT32_MAX;
    if (v < -double(std::numeric_limits<float>::max())) return INT32_MIN;
    return RoundToInt(static_cast<float>(v));
}

std::int32_t TruncToInt(double v) { return GuardedToInt(std::trunc(v)); }

std::int32_t FloorToInt(double v) { return GuardedToInt(std::floor(v)); }

bool Chance(float chance) { return Random::Value() <= chance; }

std::int32_t SatMul(std::int32_t value, double factor) {
    // Truncates exactly as a cast of the double product would, without its undefined overflow.
    return TruncToInt(static_cast<double>(value) * factor);
}

}  // namespace engine
