/*
 * Turns the battles of careers into progress measured in waves, and then into one row of figures
 * per plan. Worlds supplies the scale, the Run methods place a career on it, and Summarise groups
 * the runs by plan name before averaging them or taking medians. WriteSummaryCsv prints the
 * result. The Run methods walk the battles from the front and rely on their being in order of end
 * time.
 */
#include "lab/Summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonReader.h"

namespace lab {

Worlds Worlds::Load(const std::filesystem::path& levelDataFile) {
    using engine::JsonReader;
    const nlohmann::json document = engine::Json::ParseFile(levelDataFile);
    const engine::JsonContext root(levelDataFile.string());
    Worlds worlds;
    // Only the length of the wave list is kept, so position 0 of `waves` holds world 1.
    JsonReader::ForEachRow(JsonReader::RequireArray(document, "worlds", root), root.Field("worlds"),
                           [&](const nlohmann::json& world, const engine::JsonContext& at) {
                               worlds.waves.push_back(static_cast<int>(
                                   JsonReader::RequireArray(world, "listEnemyWave", at).size()));
                           });
    return worlds;
}

// With waves {10, 15, 20}, Before(3) is 25 and Before(4) is 45, the total. The bound on count()
// keeps a world past the last from reading beyond the vector; world 1 gives 0.
int Worlds::Before(int world) const {
    int sum = 0;
    for (int w = 1; w < world && w <= count(); ++w) sum += waves[static_cast<std::size_t>(w - 1)];
    return sum;
}

// A win counts the whole world, whatever `wave` says. With waves {10, 15}, a battle in world 2
// that ends unwon at wave 4 gives 14, and a win gives 25. The value can drop when a later battle
// is in an earlier world, which is why callers keep a maximum.
double Run::ProgressAfter(std::size_t i, const Worlds& worlds) const {
    const BattleRecord& b = battles[i];
    if (b.result == BattleRecord::Result::WON) return worlds.Before(b.world + 1);
    return worlds.Before(b.world) + b.wave;
}

// Stops at the first battle that ends after `at`, so a battle still being fought at that moment
// adds nothing.
double Run::BestProgressAt(double at, const Worlds& worlds) const {
    double best = 0.0;
    for (std::size_t i = 0; i < battles.size() && battles[i].endHours() <= at; ++i)
        best = std::max(best, ProgressAfter(i, worlds));
    return best;
}

std::optional<double> Run::ClearedAt(int world) const {
    for (const BattleRecord& b : battles)
        if (b.world == world && b.result == BattleRecord::Result::WON) return b.endHours();
    return std::nullopt;
}

// The highest world number won, not a count of wins: winning world 2 twice still gives 2.
int Run::WorldsCleared() const {
    int cleared = 0;
    for (const BattleRecord& b : battles)
        if (b.result == BattleRecord::Result::WON) cleared = std::max(cleared, b.world);
    return cleared;
}

// Measures the gaps between improvements, starting from hour 0. In a career of 10 hours that
// improves at hours 2, 3 and 8, the gaps are 2, 1 and 5 and the tail is 2, so the result is 5.
// Once the last world is won the tail is not counted.
double Run::LongestStall(const Worlds& worlds) const {
    double best = 0.0, since = 0.0, longest = 0.0;
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const double progress = ProgressAfter(i, worlds);
        if (progress <= best) continue;
        longest = std::max(longest, battles[i].endHours() - since);
        best = progress;
        since = battles[i].endHours();
        if (best >= worlds.total()) return longest;  // nothing is left to reach
    }
    return std::max(longest, hours - since);
}

double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

// Interpolates between sorted positions: for {10, 20, 40} and 0.75 the position is 1.5, which
// gives 30. `fraction` must lie from 0 to 1, since the position is used as an index. No values
// give 0.
double Quantile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const double share = at - static_cast<double>(low);
    // Not blended on a whole position: an infinite neighbour (a run that never got there) must
    // not spoil it.
    if (share == 0.0 || low + 1 >= values.size()) return values[low];
    return values[low] + (values[low + 1] - values[low]) * share;
}

namespace {

// The median of values some runs lack, which count as later than any: none unless more than
// half the runs have one.
std::optional<double> MedianOfSome(std::vector<double> values, std::size_t runs) {
    // With 3 values among 4 runs, {1, 2, 3} is padded with one infinity and the median is 2.5.
    // With only 2 of 4 the middle would touch infinity, so none is returned. `values` may not
    // outnumber `runs`, or the resize would cut real ones off.
    if (runs == 0 || values.size() * 2 <= runs) return std::nullopt;
    std::sort(values.begin(), values.end());
    values.resize(runs, std::numeric_limits<double>::infinity());
    const double m = Median(values);
    return std::isfinite(m) ? std::optional<double>(m) : std::nullopt;
}

PlanSummary SummariseOne(const std::string& plan, const std::vector<const Run*>& runs, const Worlds& worlds) {
    PlanSummary s;
    s.plan = plan;
    s.runs = static_cast<int>(runs.size());
    // Leaves before the averages, which divide by the number of runs.
    if (runs.empty()) return s;
    // The first run's length stands for all of them, so the hourly rates hold only when a plan's
    // runs last equally long.
    s.hours = runs.front()->hours;
    std::vector<double> firstWaves, cleared, stalls;
    double battles = 0, gold = 0, gems = 0, revives = 0, videos = 0, buys = 0, factory = 0, unlocks = 0, chests = 0;
    std::map<std::string, int> killers;
    s.clearedAt.resize(static_cast<std::size_t>(worlds.count()));
    s.clearedRuns.assign(static_cast<std::size_t>(worlds.count()), 0);
    std::vector<std::vector<double>> clearTimes(static_cast<std::size_t>(worlds.count()));
    // Starts at the top of the scale so that the first run can lower it.
    s.worldsClearedMin = worlds.count();
    for (const Run* run : runs) {
        // A run without battles is left out of the first-battle figures, but still counts in the
        // averages and as zero worlds cleared.
        if (!run->battles.empty()) {
            const BattleRecord& first = run->battles.front();
            firstWaves.push_back(first.wave);
            s.firstBattleWaves = first.wavesInWorld;
            if (first.result == BattleRecord::Result::WON) ++s.firstBattleWins;
        }
        // Adds at most one time per run and world, as MedianOfSome needs.
        for (int w = 1; w <= worlds.count(); ++w)
            if (auto at = run->ClearedAt(w)) clearTimes[static_cast<std::size_t>(w - 1)].push_back(*at);
        const int worldsCleared = run->WorldsCleared();
        cleared.push_back(worldsCleared);
        s.worldsClearedMin = std::min(s.worldsClearedMin, worldsCleared);
        s.worldsClearedMax = std::max(s.worldsClearedMax, worldsCleared);
        stalls.push_back(run->LongestStall(worlds));
        battles += static_cast<double>(run->battles.size());
        for (const BattleRecord& b : run->battles) {
            gold += b.goldEarned;
            gems += b.gemsEarned;
            revives += b.revives;
            videos += b.videos;
            buys += b.purchases;
            factory += b.factoryBuys;
            unlocks += b.unlocks;
            chests += b.chests;
            if (b.result == BattleRecord::Result::LOST && !b.fellTo.empty()) ++killers[b.fellTo];
        }
    }
    const double n = static_cast<double>(runs.size());
    // Play time of all runs together: 3 runs of 10 hours make 30, so 600 gold in total is 20 per
    // hour.
    const double hours = s.hours * n;
    s.battles = battles / n;
    s.firstBattleWave = Median(firstWaves);
    for (std::size_t w = 0; w < clearTimes.size(); ++w) {
        s.clearedRuns[w] = static_cast<int>(clearTimes[w].size());
        s.clearedAt[w] = MedianOfSome(clearTimes[w], runs.size());
    }
    s.worldsCleared = Median(cleared);
    s.longestStall = Median(stalls);
    s.goldPerHour = gold / hours;
    s.gemsPerHour = gems / hours;
    s.revivesPerHour = revives / hours;
    s.videosPerHour = videos / hours;
    // Pooled over all battles, so a run with more battles weighs more than one with few.
    s.boardBuysPerBattle = battles > 0 ? buys / battles : 0.0;
    s.factoryBuys = factory / n;
    s.unlocks = unlocks / n;
    s.chests = chests / n;
    int most = 0;
    // The map is walked in name order and only a higher count replaces the leader, so a tie goes
    // to the name that sorts first.
    for (const auto& [name, count] : killers)
        if (count > most) {
            most = count;
            s.topKiller = name;
        }
    return s;
}

// A missing time becomes an empty cell, which keeps the later columns in place.
std::string Hours(const std::optional<double>& h) { return h ? fmt::format("{:.3f}", *h) : ""; }

}  // namespace

// Runs whose plan is not in `plans` are ignored, and a plan without runs still gets an entry. The
// pointers refer into `runs` and are used only during the call.
std::vector<PlanSummary> Summarise(const std::vector<std::string>& plans, const std::vector<Run>& runs,
                                   const Worlds& worlds) {
    std::vector<PlanSummary> out;
    for (const std::string& plan : plans) {
        std::vector<const Run*> mine;
        for (const Run& r : runs)
            if (r.plan == plan) mine.push_back(&r);
        out.push_back(SummariseOne(plan, mine, worlds));
    }
    return out;
}

void WriteSummaryCsv(std::ostream& out, const std::vector<PlanSummary>& summaries, const Worlds& worlds) {
    out << "plan,runs,hours,battles,first_battle_wave,first_battle_waves,first_battle_wins,worlds_cleared,"
           "worlds_cleared_min,worlds_cleared_max,longest_stall_h,gold_per_h,gems_per_h,revives_per_h,videos_per_h,"
           "board_buys_per_battle,factory_buys,unlocks,chests,top_killer";
    for (int w = 1; w <= worlds.count(); ++w) out << ",world" << w << "_cleared_h,world" << w << "_cleared_runs";
    out << "\n";
    for (const PlanSummary& s : summaries) {
        // The arguments follow the header's column order; a new column has to go into the header,
        // the format and the arguments alike.
        out << fmt::format("{},{},{},{:.1f},{:.1f},{},{},{:.1f},{},{},{:.3f},{:.1f},{:.2f},{:.2f},{:.2f},{:.2f},{:.1f},"
                           "{:.1f},{:.1f},{}",
                           s.plan, s.runs, s.hours, s.battles, s.firstBattleWave, s.firstBattleWaves,
                           s.firstBattleWins, s.worldsCleared, s.worldsClearedMin, s.worldsClearedMax, s.longestStall,
                           s.goldPerHour, s.gemsPerHour, s.revivesPerHour, s.videosPerHour, s.boardBuysPerBattle,
                           s.factoryBuys, s.unlocks, s.chests, s.topKiller);
        // Two cells per world, in the order of the header's loop.
        for (std::size_t w = 0; w < s.clearedAt.size(); ++w) out << "," << Hours(s.clearedAt[w]) << "," << s.clearedRuns[w];
        out << "\n";
    }
}

}  // namespace lab
