#pragma once
// What a row is worth, and what a change of the data does: the variants of an experiment set
// against its first one ("base"), plan by plan, with 95% bootstrap intervals across the seeds.
#include <string>
#include <vector>

#include "game/records/TurretConfig.h"
#include "lab/Plan.h"
#include "lab/Results.h"
#include "lab/Stats.h"

namespace lab {

// How much sooner a plan reaches the goal world with a row (or tab, or reward) than without it.
struct RowValue {
    std::string plan, item, variant;
    Estimate hoursSooner;     // median hours without it minus median hours with it
    double coinSpent = 0.0;   // on it, a career's mean (with it)
    double goldSpent = 0.0;
    double levels = 0.0;      // levels bought, a career's mean
    // Hours sooner per 1000 coin, or gold, spent on it (0 when none was).
    double PerThousandCoin() const { return coinSpent > 0 ? hoursSooner.value * 1000.0 / coinSpent : 0.0; }
    double PerThousandGold() const { return goldSpent > 0 ? hoursSooner.value * 1000.0 / goldSpent : 0.0; }
};

// One headline figure of a variant against the base, for one plan.
struct VariantDifference {
    std::string variant, plan, figure;
    Estimate base, value, difference;
};

// The runs of a variant and a plan.
std::vector<const Run*> RunsOf(const Results& results, const std::string& variant, const std::string& plan);

// The value of every item a variant goes without (one item per variant), for every plan.
std::vector<RowValue> RowValues(const Results& results, const game::TurretConfig& catalogue, int goalWorld);
std::vector<VariantDifference> Differences(const Results& results, const Worlds& worlds);

std::string RowValuesCsv(const std::vector<RowValue>& values, int goalWorld);
std::string DifferencesCsv(const std::vector<VariantDifference>& differences);

// `plan` buying by the measured values of its rows (hours sooner per level): the searching plan.
// Returns nullopt when no row of it shows a value above 0.
std::optional<Plan> SearchedPlan(const Plan& plan, const std::vector<RowValue>& values);

}  // namespace lab
