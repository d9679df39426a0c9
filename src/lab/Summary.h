#pragma once
// Figures of the careers: what summary.csv holds and what the charts draw, from the rows of
// runs.csv alone.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab/BattleRecord.h"

namespace lab {

// The wave count of every world, in play order.
struct Worlds {
    std::vector<int> waves;

    // Reads worlds[i].listEnemyWave of level_data.json; throws engine::JsonError.
    static Worlds Load(const std::filesystem::path& levelDataFile);
    int count() const { return static_cast<int>(waves.size()); }
    // Waves of the worlds before `world` (from 1).
    int Before(int world) const;
    int total() const { return Before(count() + 1); }
};

// One career: its plan, seed and battles in order.
struct Run {
    std::string plan;
    std::uint32_t seed = 0;
    double hours = 0.0;
    std::vector<BattleRecord> battles;

    // Waves cleared over the career by the end of battle `i`: the worlds won before it in full,
    // and the waves of its own world.
    double ProgressAfter(std::size_t i, const Worlds& worlds) const;
    // The best progress reached by play time `hours` (0 before the first battle ended).
    double BestProgressAt(double hours, const Worlds& worlds) const;
    // When world `world` (from 1) was first won, in play hours.
    std::optional<double> ClearedAt(int world) const;
    int WorldsCleared() const;
    // The longest stretch of play time, in hours, in which the best progress did not move.
    double LongestStall(const Worlds& worlds) const;
};

struct PlanSummary {
    std::string plan;
    int runs = 0;
    double hours = 0.0;
    double battles = 0.0;            // a career's, on average
    double firstBattleWave = 0.0;    // waves completed in the first battle (median)
    int firstBattleWaves = 0;        // of so many
    int firstBattleWins = 0;         // careers that won their first battle
    // By world: the median play hours to its first win (none unless more than half the runs won it).
    std::vector<std::optional<double>> clearedAt;
    std::vector<int> clearedRuns;                  // by world: careers that won it
    double worldsCleared = 0.0;      // at the end (median)
    int worldsClearedMin = 0, worldsClearedMax = 0;
    double longestStall = 0.0;       // hours (median)
    double goldPerHour = 0.0, gemsPerHour = 0.0, revivesPerHour = 0.0, videosPerHour = 0.0;
    double boardBuysPerBattle = 0.0;
    double factoryBuys = 0.0, unlocks = 0.0, chests = 0.0;  // a career's, on average
    std::string topKiller;           // the enemy type that ended most lost battles
};

// The runs of each plan, in the order of `plans`.
std::vector<PlanSummary> Summarise(const std::vector<std::string>& plans, const std::vector<Run>& runs,
                                   const Worlds& worlds);
void WriteSummaryCsv(std::ostream& out, const std::vector<PlanSummary>& summaries, const Worlds& worlds);

double Median(std::vector<double> values);
// The value below which `fraction` of the values lie (linear between neighbours).
double Quantile(std::vector<double> values, double fraction);

}  // namespace lab
