#pragma once
#include <cstdint>
#include <limits>

#include "engine/io/JsonReader.h"

// The ranges the authored records are checked against when they load. Numbers outside them are
// slips of the pen (a price of 0, a speed of -1, 1e308 for 100): the record is refused with its
// file and field named, instead of a game that quietly misbehaves or overflows.
namespace game::ConfigRanges {

using Range = engine::JsonReader::Range;

// No authored figure (a value, hit points, a speed, a growth rate) is larger: the sums and
// products made from it stay far from the limits of their types.
inline constexpr double kMaxFigure = 1e9;
inline constexpr double kMaxInt = std::numeric_limits<std::int32_t>::max();

inline constexpr Range kFigure{0, kMaxFigure};                // may be 0
inline constexpr Range kPositiveFigure{0, kMaxFigure, true};  // must be above 0
inline constexpr Range kAmount{0, kMaxInt};                   // coin, gold, ids, steps
inline constexpr Range kPrice{1, kMaxInt};                    // a purchase costs something
inline constexpr Range kSeconds{0, 3600};                     // a delay or a pause

}  // namespace game::ConfigRanges
