#pragma once
// The lab's command line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lab {

struct LabOptions {
    enum class Command {
        RUN,      // play careers and report on them (the default)
        REPORT,   // report once over the output folders of earlier runs: shards are merged
        COMPARE,  // one report of two output folders side by side
        TARGETS,  // the balance targets, measured over the folders of scripts/balance-check
    };
    Command command = Command::RUN;
    std::vector<std::filesystem::path> folders;  // REPORT, COMPARE, TARGETS: the folders read

    std::filesystem::path plans;   // default: the authored plans, assets/lab/plans.json
    std::vector<std::string> only; // plan names to run (empty: all)
    int seeds = 4;                 // seeds per plan, from firstSeed on
    std::uint32_t firstSeed = 1;
    double hours = 4.0;            // play time of every career
    int jobs = 0;                  // 0: one per core
    std::filesystem::path out = "lab-report";
    std::filesystem::path assets;  // empty: the game's own
    std::filesystem::path against; // another copy of the assets, played beside them
    std::vector<std::string> edits;              // --set FILE:PATH=VALUE, on every variant
    std::vector<std::string> sweeps;             // --sweep FILE:PATH=V1,V2: a variant per value
    std::vector<std::vector<std::string>> without;  // --without A,B: a variant each
    bool rowValues = false;        // a variant without each row of the catalogue
    int untilWorld = 0;            // a career ends once it has won this world
    int goalWorld = 0;             // the world the values and comparisons measure (0: the last)
    int shard = 1, shards = 1;
    std::string searchFrom;        // --search PLAN: a plan that buys by the values measured for PLAN
    bool help = false;

    // Parses the arguments after the program's name; `error` says what is wrong, or is empty.
    static LabOptions Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace lab
