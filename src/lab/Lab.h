#pragma once
// The lab's two roles: the parent, which starts a worker process for every career, draws the
// progress bar and writes the outputs, and the worker, which plays one career and writes its rows
// to its standard output.
#include <string>

#include "lab/LabOptions.h"

namespace lab {

// Returns the program's exit code: 0, 1 for bad input (a plan file, the assets) or a failed run.
int RunLab(const LabOptions& options, const std::string& command);
int RunWorker(const LabOptions& options);

// What a worker writes, one line each: "battle <runs.csv row>", "progress <play seconds>",
// "error <message>".
inline constexpr const char* kBattleLine = "battle ";
inline constexpr const char* kProgressLine = "progress ";
inline constexpr const char* kErrorLine = "error ";

}  // namespace lab
