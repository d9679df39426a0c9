#include "engine/math/Random.h"

#include <random>

#include "engine/core/Context.h"

namespace engine {

namespace {

struct RandomState {
    std::mt19937 generator;  // default seed until InitState
};

std::mt19937& Generator() { return Context::Current().Get<RandomState>().generator; }

constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;  // every step is exact in a float

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::NextBits() { return static_cast<std::uint32_t>(Generator()()); }

float Random::UnitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / static_cast<float>(kUnitSteps);
}

float Random::RangeFromUnit(float min, float max, float t) {
    if (t <= 0.f) return min;
    if (t >= 1.f) return max;
    // Weighted sum instead of min + t * (max - min): max - min can overflow for wide ranges.
    // Separate statements keep compilers that contract within an expression (clang's default
    // -ffp-contract=on) from fusing them into an FMA on some platforms and not on others.
    const float fromMin = (1.f - t) * min;
    const float fromMax = t * max;
    const float v = fromMin + fromMax;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // Rounding can step one ulp past an end; NaN inputs fall through unchanged.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float min, float max) { return RangeFromUnit(min, max, Value()); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the low 2^32 mod span values so that every residue is equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t bits = NextBits();
    while (bits < threshold) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(min) + bits % span);
}

}  // namespace engine
