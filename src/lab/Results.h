#pragma once
// An output folder's files: meta.json, runs.csv (a row per battle), purchases.csv (a row per
// purchase), income.csv (a row per career and five minutes of play). Written in the order of the
// experiment's careers (variant, plan, seed), so the same careers give the same bytes however
// they were played: at once, with any number of jobs, or as shards merged afterwards.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "lab/Meta.h"
#include "lab/Summary.h"

namespace lab {

// A fault the lab reports and stops on: a file it cannot read or write, folders that do not fit.
struct LabFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kRunsFile = "runs.csv";
inline constexpr const char* kPurchasesFile = "purchases.csv";
inline constexpr const char* kIncomeFile = "income.csv";
inline constexpr const char* kMetaFile = "meta.json";

struct Results {
    Meta meta;
    std::vector<Run> runs;  // in the order of meta.ShardRuns()
};

// Throws LabFailure.
void WriteResults(const std::filesystem::path& dir, const Results& results);
Results ReadResults(const std::filesystem::path& dir);
// The shards of one experiment as one: every career once, in the experiment's order. Throws
// LabFailure naming the folder that does not fit, or the shards missing.
Results MergeShards(const std::vector<Results>& shards, const std::vector<std::filesystem::path>& dirs);

void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace lab
