#pragma once
// The balance targets the game is tuned to, measured on the lab's output folders (those that
// scripts/balance-check makes): each with its value, a 95% interval, the goal and whether it is
// met.
#include <string>
#include <vector>

#include "game/records/TurretConfig.h"
#include "lab/Results.h"
#include "lab/Stats.h"

namespace lab {

inline constexpr const char* kTargetsFile = "targets.csv";

struct TargetResult {
    std::string target;
    Estimate value;
    std::string goal;  // "≥ 20", "≤ 0.1"
    bool pass = false;
    std::string note;  // what it was measured on, or why it could not be
};

// The plans the targets read by name.
inline constexpr const char* kBalancedPlan = "balanced";
inline constexpr const char* kAttackOnlyPlan = "attack only";
inline constexpr const char* kEveryVideoPlan = "balanced with every video";
inline constexpr const char* kNoPurchasePlan = "buys nothing";

// `folders`: the careers of the shipped plans (the first), and any number with variants of
// "balanced" (without each tab, without the idle claim, without each row). A target whose
// careers are in none of them fails with a note that says what is missing.
std::vector<TargetResult> MeasureTargets(const std::vector<Results>& folders, const Worlds& worlds,
                                         const game::TurretConfig& catalogue);
std::string TargetsCsv(const std::vector<TargetResult>& targets);
// The same as an aligned table for the terminal.
std::string TargetsTable(const std::vector<TargetResult>& targets);

}  // namespace lab
