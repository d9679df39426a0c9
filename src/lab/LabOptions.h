#pragma once
// The lab's command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lab {

struct LabOptions {
    std::filesystem::path plans;   // default: the authored plans, assets/lab/plans.json
    std::vector<std::string> only; // plan names to run (empty: all)
    int seeds = 4;                 // seeds per plan, from firstSeed on
    std::uint32_t firstSeed = 1;
    double hours = 4.0;            // play time of every career
    int jobs = 0;                  // 0: one per core, at most 8
    std::filesystem::path out = "lab-report";
    std::filesystem::path assets;  // empty: the game's own
    bool help = false;

    // A worker (started by the lab itself): plays one career and writes its rows.
    bool worker = false;
    int workerPlan = 0;
    std::uint32_t workerSeed = 0;

    // Parses the arguments after the program's name; `error` says what is wrong, or is empty.
    static LabOptions Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();

    // The arguments that start the worker of `plan` and `seed` with these options.
    std::vector<std::string> WorkerArguments(int plan, std::uint32_t seed) const;
};

}  // namespace lab
