#pragma once
// report.html and its charts (SVG and PNG, drawn with PLplot) from the lab's figures.
#include <filesystem>
#include <string>
#include <vector>

#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"
#include "lab/Plan.h"
#include "lab/Summary.h"

namespace lab {

struct ReportInput {
    std::vector<Plan> plans;
    std::vector<PlanSummary> summaries;  // in the order of plans
    std::vector<Run> runs;
    Worlds worlds;
    game::TurretConfig catalogue;
    game::TurretLockConfig locks;
    std::vector<std::string> enemyTypes;  // the enemy list's names, in its order
    std::string command;   // the command line that made the report
    double wallSeconds = 0.0;
    int jobs = 1;
};

// The charts' file names (without extension), the main chart first.
inline constexpr const char* kChartProgress = "progress";
inline constexpr const char* kChartWorlds = "worlds_per_hour";
inline constexpr const char* kChartIncome = "income";
inline constexpr const char* kChartDefeats = "defeats";
inline constexpr const char* kChartPrices = "prices";

// Writes the charts and report.html into `dir`. Returns the error, or "".
std::string WriteReport(const std::filesystem::path& dir, const ReportInput& input);

}  // namespace lab
