#pragma once
// The lab's commands. A run designs the experiment, plays every career on a thread of its own
// (an engine each), draws the progress bar and writes the outputs.
#include <string>

#include "lab/LabOptions.h"

namespace lab {

// Each returns the program's exit code: 0, or 1 for bad input (a plan file, the assets, an
// output folder) or a failed run, with the reason on standard error.
int RunLab(const LabOptions& options, const std::string& command);
int RunReport(const LabOptions& options, const std::string& command);
int RunCompare(const LabOptions& options, const std::string& command);
int RunTargets(const LabOptions& options);

// What a career writes as it plays, one line each: "battle <runs.csv row>", "purchase
// <purchases.csv row>", "income <income.csv row>" (at the end), "progress <play seconds>",
// "error <message>". The results are read from these lines, so they hold what the files do.
inline constexpr const char* kBattleLine = "battle ";
inline constexpr const char* kPurchaseLine = "purchase ";
inline constexpr const char* kIncomeLine = "income ";
inline constexpr const char* kProgressLine = "progress ";
inline constexpr const char* kErrorLine = "error ";

// What --search writes: the plans file with the searching plan added.
inline constexpr const char* kSearchedPlansFile = "searched-plans.json";

}  // namespace lab
