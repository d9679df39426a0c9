#pragma once
// Figures of the careers: what summary.csv holds and what the charts draw, from the rows of
// runs.csv alone.
#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lab/Attribution.h"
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

// One career: its data, plan, seed and battles in order, its purchases and its income.
struct Run {
    std::string variant = "base";
    std::string plan;
    std::uint32_t seed = 0;
    double hours = 0.0;
    int untilWorld = 0;  // the career ended once it had won this world (0: it played all its hours)
    std::vector<BattleRecord> battles;
    std::vector<Purchase> purchases;
    std::vector<IncomeRow> income;

    // When the career ended: its hours, or the win that ended it early.
    double EndHours() const;

    // Waves cleared over the career by the end of battle `i`: the worlds won before it in full,
    // and the waves of its own world.
    double ProgressAfter(std::size_t i, const Worlds& worlds) const;
    // The best progress reached by play time `hours` (0 before the first battle ended).
    double BestProgressAt(double hours, const Worlds& worlds) const;
    // When world `world` (from 1) was first won, in play hours.
    std::optional<double> ClearedAt(int world) const;
    int WorldsCleared() const;
    // The longest stretch of play time, in hours, without a new best wave or a new world, up to
    // the win of the last world (a battle that keeps reaching new waves is no stall, however long).
    double LongestStall(const Worlds& worlds) const;
    // Play time after the last world was won, when there was nothing new left to reach.
    double AfterLastWorld(const Worlds& worlds) const;
    // The share of the battles started before `hours` that replay the last world after its win.
    double ReplayShare(const Worlds& worlds, double hours) const;
    // What a source paid over the whole career.
    std::int64_t Earned(Source source) const;
};

struct PlanSummary {
    std::string variant = "base";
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
    double afterLastWorld = 0.0;     // hours (median)
    double replayShare = 0.0;        // of the battles, replays of the last world (median)
    std::array<double, kSources> perHour{};  // income by source, a career's mean per hour
    double goldPerHour = 0.0, gemsPerHour = 0.0, revivesPerHour = 0.0, videosPerHour = 0.0;
    double boardBuysPerBattle = 0.0;
    double factoryBuys = 0.0, unlocks = 0.0, chests = 0.0;  // a career's, on average
    std::string topKiller;           // the enemy type that ended most lost battles
};

// The runs of each variant and plan, in the order of `variants` and `plans`.
std::vector<PlanSummary> Summarise(const std::vector<std::string>& variants, const std::vector<std::string>& plans,
                                   const std::vector<Run>& runs, const Worlds& worlds);
void WriteSummaryCsv(std::ostream& out, const std::vector<PlanSummary>& summaries, const Worlds& worlds);

double Median(std::vector<double> values);
// The value below which `fraction` of the values lie (linear between neighbours).
double Quantile(std::vector<double> values, double fraction);

}  // namespace lab
