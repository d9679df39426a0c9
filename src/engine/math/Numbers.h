#pragma once

// Numeric rules the game relies on: rounding of configured doubles, chance tests, saturating
// 32-bit arithmetic for currencies and prices, and the game's unit conversions.

#include <cstdint>

namespace engine {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). The double is
// first narrowed to float, so 2.5000000001 rounds as 2.5. NaN gives 0; values beyond the int32
// range (infinities included) clamp to INT32_MIN / INT32_MAX.
std::int32_t RoundToInt(double v);
std::int32_t RoundToInt(float v);

// Towards zero / towards minus infinity, with the same NaN and range guards as RoundToInt.
// No narrowing to float: the caller decides the precision of its arithmetic.
std::int32_t TruncToInt(double v);
std::int32_t FloorToInt(double v);

// One chance test: draws a uniform float in [0, 1] (both ends included) from engine::Random and
// succeeds when it is <= chance. Every call draws anew, so chance 1 always passes and chance 0
// passes only on an exact 0 draw (one in 2^24).
bool Chance(float chance);

// Saturating 32-bit arithmetic: results clamp to [INT32_MIN, INT32_MAX] instead of wrapping.
constexpr std::int32_t SatClamp(std::int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}
constexpr std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
    return SatClamp(static_cast<std::int64_t>(a) + b);
}
constexpr std::int32_t SatSub(std::int32_t a, std::int32_t b) {
    return SatClamp(static_cast<std::int64_t>(a) - b);
}
constexpr std::int32_t SatMul(std::int32_t a, std::int32_t b) {
    return SatClamp(static_cast<std::int64_t>(a) * b);
}
// value * factor in double precision, truncated towards zero and clamped (e.g. price * discount).
// A NaN product (a NaN factor, or 0 * infinity) gives 0.
std::int32_t SatMul(std::int32_t value, double factor);

}  // namespace engine
