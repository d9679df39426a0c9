/*
 * Turns one figure per career into an estimate with an interval. A CareerFigure reads a value from
 * a run, SamplesOf files the values by seed, and Align lays two such sets out as plain vectors for
 * Bootstrap. Bootstrap applies the same statistic to the real values and to each resample, and the
 * spread of the resampled results gives the interval.
 */
#include "lab/Stats.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

namespace lab {
namespace {

struct Paired {
    std::vector<double> a, b;
    bool censored = false;
    bool paired = false;
};

// Sides are paired only when their seeds are identical: equal sizes, and each seed of `a` found in
// `b`. Both maps iterate in seed order, so position k is then the same seed in both vectors. One
// bound on either side marks the whole estimate as censored.
Paired Align(const Samples& a, const Samples& b) {
    Paired p;
    bool same = a.size() == b.size();
    for (const auto& [seed, s] : a) same = same && b.count(seed);
    p.paired = same;
    for (const auto& [seed, s] : a) {
        p.a.push_back(s.value);
        p.censored = p.censored || s.censored;
    }
    for (const auto& [seed, s] : b) {
        p.b.push_back(s.value);
        p.censored = p.censored || s.censored;
    }
    return p;
}

// The statistic over resamples of the seeds: together when paired, each side alone when not.
template <class Statistic>
Estimate Bootstrap(const Paired& p, Statistic statistic) {
    Estimate e;
    // Leaves n at 0, which Text shows as "n/a", and keeps size() - 1 below from wrapping round.
    if (p.a.empty() || p.b.empty()) return e;
    e.n = static_cast<int>(std::min(p.a.size(), p.b.size()));
    e.censored = p.censored;
    e.value = statistic(p.a, p.b);
    std::mt19937 random(20240611u);  // fixed: the same files give the same intervals
    std::vector<double> values;
    std::vector<double> ra(p.a.size()), rb(p.b.size());
    for (int round = 0; round < kBootstrapRounds; ++round) {
        std::uniform_int_distribution<std::size_t> pickA(0, p.a.size() - 1), pickB(0, p.b.size() - 1);
        for (std::size_t i = 0; i < ra.size(); ++i) {
            const std::size_t k = pickA(random);
            ra[i] = p.a[k];
            // The same draw serves both sides, so what a seed does to both plans alike doesn't
            // widen the interval.
            if (p.paired) rb[i] = p.b[k];
        }
        if (!p.paired)
            for (double& v : rb) v = p.b[pickB(random)];
        const double v = statistic(ra, rb);
        // Ratio gives NaN when the resampled median of `a` isn't above 0; such rounds are dropped,
        // since NaN would break the sorting in Quantile.
        if (std::isfinite(v)) values.push_back(v);
    }
    if (values.empty()) return e;
    // With all 2000 rounds kept, this falls at position 49.975 of the sorted values, and the upper
    // end at 1949.025.
    e.low = Quantile(values, 0.025);
    e.high = Quantile(values, 0.975);
    return e;
}

}  // namespace

std::string Estimate::Text(int digits, const char* bound) const {
    if (!known()) return "n/a";
    return fmt::format("{}{:.{}f} [{:.{}f}, {:.{}f}]", censored ? bound : "", value, digits, low, digits, high, digits);
}

Estimate MedianOf(const Samples& samples) {
    Paired p = Align(samples, samples);
    p.paired = true;
    return Bootstrap(p, [](const std::vector<double>& a, const std::vector<double>&) { return Median(a); });
}

Estimate Difference(const Samples& a, const Samples& b) {
    return Bootstrap(Align(a, b), [](const std::vector<double>& x, const std::vector<double>& y) {
        return Median(y) - Median(x);
    });
}

Estimate Ratio(const Samples& a, const Samples& b) {
    return Bootstrap(Align(a, b), [](const std::vector<double>& x, const std::vector<double>& y) {
        const double m = Median(x);
        return m > 0.0 ? Median(y) / m : std::numeric_limits<double>::quiet_NaN();
    });
}

// A run without the figure leaves its seed out, which can turn a later comparison unpaired. Runs
// sharing a seed overwrite one another, so pass the runs of a single variant and plan.
Samples SamplesOf(const std::vector<const Run*>& runs, const CareerFigure& figure) {
    Samples out;
    for (const Run* r : runs)
        if (auto s = figure(*r)) out[r->seed] = *s;
    return out;
}

CareerFigure HoursToWorld(int world) {
    return [world](const Run& r) -> std::optional<Sample> {
        if (auto at = r.ClearedAt(world)) return Sample{*at, false};
        return Sample{r.EndHours(), true};
    };
}

std::vector<Headline> Headlines(const Worlds& worlds) {
    std::vector<Headline> h;
    h.push_back({"first battle: waves", [](const Run& r) -> std::optional<Sample> {
                     if (r.battles.empty()) return std::nullopt;
                     return Sample{static_cast<double>(r.battles.front().wave), false};
                 }, 1});
    h.push_back({"world 1 cleared (h)", HoursToWorld(1)});
    if (worlds.count() >= 10) h.push_back({"world 10 cleared (h)", HoursToWorld(10)});
    if (worlds.count() > 1)
        h.push_back({fmt::format("last world ({}) cleared (h)", worlds.count()), HoursToWorld(worlds.count())});
    h.push_back({"worlds cleared", [](const Run& r) -> std::optional<Sample> {
                     return Sample{static_cast<double>(r.WorldsCleared()), false};
                 }, 1});
    // Captures `worlds` by copy, because the returned figures can outlive the caller's object.
    h.push_back({"longest stall (h)", [worlds](const Run& r) -> std::optional<Sample> {
                     return Sample{r.LongestStall(worlds), false};
                 }});
    h.push_back({"gold per hour", [](const Run& r) -> std::optional<Sample> {
                     const double hours = r.EndHours();
                     if (hours <= 0.0) return std::nullopt;
                     double gold = 0.0;
                     for (const BattleRecord& b : r.battles) gold += static_cast<double>(b.Earned(Currency::GOLD));
                     return Sample{gold / hours, false};
                 }, 0});
    return h;
}

}  // namespace lab
