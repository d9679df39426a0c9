#pragma once
// summary.csv, values.csv, compare.csv, report.html and its charts (SVG and PNG) from an
// experiment's results.
#include <filesystem>
#include <string>
#include <vector>

#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"
#include "lab/Plan.h"
#include "lab/Results.h"
#include "lab/Summary.h"

namespace lab {

struct ReportInput {
    Results results;
    std::vector<Plan> plans;  // what the report says of each plan (by name; may lack some)
    Worlds worlds;
    game::TurretConfig catalogue;
    game::TurretLockConfig locks;
    std::vector<std::string> enemyTypes;  // the enemy list's names, in its order
    std::string command;   // the command line that made the report
    double wallSeconds = 0.0;  // 0: the careers were not played by this command
    int jobs = 1;
    int goalWorld = 0;     // the world values and comparisons measure
};

// The charts' file names (without extension), the main chart first.
inline constexpr const char* kChartProgress = "progress";
inline constexpr const char* kChartWorlds = "worlds";
inline constexpr const char* kChartIncome = "income";
inline constexpr const char* kChartSources = "income_sources";
inline constexpr const char* kChartDefeats = "defeats";
inline constexpr const char* kChartPrices = "prices";
inline constexpr const char* kChartValues = "values";

inline constexpr const char* kSummaryFile = "summary.csv";
inline constexpr const char* kValuesFile = "values.csv";
inline constexpr const char* kCompareFile = "compare.csv";

// Writes the tables, the charts and report.html into `dir`. Throws LabFailure.
void WriteReport(const std::filesystem::path& dir, const ReportInput& input);

}  // namespace lab
