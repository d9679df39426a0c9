#pragma once

// The one seeded random source of the process, with the engine's ranges:
//   Value()              uniform float in [0, 1], both ends reachable
//   Range(float, float)  uniform float in [min, max], both ends reachable
//   Range(int, int)      uniform integer in [min, max); min when max <= min
// The same seed gives the same sequence on every platform and standard library: the bits come
// from std::mt19937 (whose output the standard fixes) and the mapping to ranges is our own
// (std::uniform_*_distribution is implementation-defined).
//
// Frame-thread only: the state is process-wide and unsynchronised.

#include <cstdint>

namespace engine {

class Random {
public:
    // Restarts the sequence. Before the first call the source runs from std::mt19937's default
    // seed (5489), so an unseeded run is still reproducible; the application seeds it at start-up.
    static void InitState(std::uint32_t seed);

    static float Value();
    static float Range(float min, float max);
    static int Range(int min, int max);

    // The next 32 raw bits of the generator.
    static std::uint32_t NextBits();

    // The pure mappings behind Value() and Range(float, float), exposed so that their end
    // points can be checked exactly. UnitFromBits uses the top 24 bits: 0 maps to 0 and all-ones
    // to 1, on a grid of 2^24 equally likely steps.
    static float UnitFromBits(std::uint32_t bits);
    // min at t == 0 and max at t == 1 exactly; never outside [min, max] (nor [max, min]).
    static float RangeFromUnit(float min, float max, float t);
};

}  // namespace engine
