#pragma once
// Figures across seeds with their uncertainty: medians and their differences and ratios with a
// 95% bootstrap interval (the seeds resampled, in pairs when both sides played the same seeds).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lab/Summary.h"

namespace lab {

// A career's figure: its value, and whether that is only a bound (a world never reached counts
// as reached at the career's end, which is sooner than the truth).
struct Sample {
    double value = 0.0;
    bool censored = false;
};
// By seed.
using Samples = std::map<std::uint32_t, Sample>;

struct Estimate {
    double value = 0.0, low = 0.0, high = 0.0;
    int n = 0;
    bool censored = false;  // some careers only gave a bound
    bool known() const { return n > 0; }
    // "1.23 [0.98, 1.51]", with "≥" or "≤" in front of a bound.
    std::string Text(int digits = 2, const char* bound = ">=") const;
};

inline constexpr int kBootstrapRounds = 2000;

Estimate MedianOf(const Samples& samples);
// median(b) - median(a)
Estimate Difference(const Samples& a, const Samples& b);
// median(b) / median(a)
Estimate Ratio(const Samples& a, const Samples& b);

// A figure of every career.
using CareerFigure = std::function<std::optional<Sample>(const Run&)>;
Samples SamplesOf(const std::vector<const Run*>& runs, const CareerFigure& figure);

// Hours to the first win of `world`, or the career's end when it never came.
CareerFigure HoursToWorld(int world);

// The figures a comparison shows for every plan.
struct Headline {
    std::string name;
    CareerFigure figure;
    int digits = 2;
};
std::vector<Headline> Headlines(const Worlds& worlds);

}  // namespace lab
