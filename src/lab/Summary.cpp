/*
 * Reduces careers to one summary per variant and plan and writes these as CSV. The Run methods
 * derive times and progress from a career's battles, and several rely on those being in play
 * order. SummariseOne gathers their results over the runs of one group: medians for what is
 * typical of a career, pooled totals for rates, and plain averages for counts. Worlds supplies the
 * wave counts that put progress in different worlds on one scale, and its count sets the number of
 * world columns.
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
    JsonReader::ForEachRow(JsonReader::RequireArray(document, "worlds", root), root.Field("worlds"),
                           [&](const nlohmann::json& world, const engine::JsonContext& at) {
                               worlds.waves.push_back(static_cast<int>(
                                   JsonReader::RequireArray(world, "listEnemyWave", at).size()));
                           });
    return worlds;
}

// With waves {10, 12, 15}, Before(3) is 22 and Before(4) is 37, the total. Worlds past the last
// add nothing.
int Worlds::Before(int world) const {
    int sum = 0;
    for (int w = 1; w < world && w <= count(); ++w) sum += waves[static_cast<std::size_t>(w - 1)];
    return sum;
}

// With waves {10, 12, 15}, a loss in world 2 after 5 waves gives 10 + 5 = 15, and a win there
// gives 22 whatever `wave` says. `i` must be a valid position in `battles`.
double Run::ProgressAfter(std::size_t i, const Worlds& worlds) const {
    const BattleRecord& b = battles[i];
    if (b.result == BattleRecord::Result::WON) return worlds.Before(b.world + 1);
    return worlds.Before(b.world) + b.wave;
}

// Stops at the first battle that ends after `at`, so the battles must be in order of their end.
// The maximum is kept because a later battle may reach less than an earlier one.
double Run::BestProgressAt(double at, const Worlds& worlds) const {
    double best = 0.0;
    for (std::size_t i = 0; i < battles.size() && battles[i].endHours() <= at; ++i)
        best = std::max(best, ProgressAfter(i, worlds));
    return best;
}

// The win can come in a battle that runs past the career's hours, hence the smaller of the two. A
// target world never won leaves the full hours.
double Run::EndHours() const {
    if (untilWorld > 0)
        if (auto at = ClearedAt(untilWorld)) return std::min(hours, *at);
    return hours;
}

// The first match is the earliest win only because battles are stored in play order.
std::optional<double> Run::ClearedAt(int world) const {
    for (const BattleRecord& b : battles)
        if (b.world == world && b.result == BattleRecord::Result::WON) return b.endHours();
    return std::nullopt;
}

// Gives the highest world won, not a count of different worlds won.
int Run::WorldsCleared() const {
    int cleared = 0;
    for (const BattleRecord& b : battles)
        if (b.result == BattleRecord::Result::WON) cleared = std::max(cleared, b.world);
    return cleared;
}

// Measures the gaps between stretches of new bests. With bests from 1.0 to 1.5 h and from 4.0 to
// 4.2 h in a career of 5 h, the gaps are 1.0, 2.5 and 0.8, so the result is 2.5. A career without
// any new best counts as one stall from start to end.
double Run::LongestStall(const Worlds& worlds) const {
    const std::optional<double> done = ClearedAt(worlds.count());
    double since = 0.0, longest = 0.0;
    for (const BattleRecord& b : battles) {
        if (!b.bestFromHours) continue;
        longest = std::max(longest, *b.bestFromHours - since);
        // Time spent setting new bests is no stall, so the next gap starts where this stretch
        // ended, or at its start when no end is recorded.
        since = b.bestToHours.value_or(*b.bestFromHours);
        if (done && since >= *done) return longest;  // nothing is left to reach
    }
    return std::max(longest, (done ? *done : EndHours()) - since);
}

double Run::AfterLastWorld(const Worlds& worlds) const {
    const std::optional<double> done = ClearedAt(worlds.count());
    // EndHours is capped at the career's hours, so a last win at 20.3 h in a career of 20 h would
    // give -0.3 without the floor at 0.
    return done ? std::max(0.0, EndHours() - *done) : 0.0;
}

// Goes by start time alone: a battle begun at or after the last world's first win counts as a
// replay. With 40 battles started and 10 of them after that win, the share is 0.25. Breaking at
// `within` needs the battles in order of their start.
double Run::ReplayShare(const Worlds& worlds, double within) const {
    const std::optional<double> done = ClearedAt(worlds.count());
    int all = 0, replays = 0;
    for (const BattleRecord& b : battles) {
        if (b.startHours >= within) break;
        ++all;
        if (done && b.startHours >= *done) ++replays;
    }
    return all > 0 ? static_cast<double>(replays) / all : 0.0;
}

std::int64_t Run::Earned(Source source) const {
    std::int64_t sum = 0;
    for (const BattleRecord& b : battles) sum += b.earned[static_cast<std::size_t>(source)];
    return sum;
}

double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

// Takes its own copy, so sorting leaves the caller's order alone. The median of {1, 2, 4, 8} lies
// at position 1.5, giving 2 + (4 - 2) * 0.5 = 3. `fraction` must lie between 0 and 1; an empty
// input gives 0, which can't be told from a real 0.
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
    // More than half is needed so that the middle values are real ones. With 4 runs and 2 values,
    // the median would fall between a real time and an infinite one.
    if (runs == 0 || values.size() * 2 <= runs) return std::nullopt;
    std::sort(values.begin(), values.end());
    // Pads the missing runs at the end, which keeps the order sorted: {4, 6, 9} of 5 runs becomes
    // {4, 6, 9, inf, inf} with median 9. There must be no more values than runs, or resize would
    // cut real ones off.
    values.resize(runs, std::numeric_limits<double>::infinity());
    const double m = Median(values);
    return std::isfinite(m) ? std::optional<double>(m) : std::nullopt;
}

PlanSummary SummariseOne(const std::string& variant, const std::string& plan, const std::vector<const Run*>& runs,
                         const Worlds& worlds) {
    PlanSummary s;
    s.variant = variant;
    s.plan = plan;
    s.runs = static_cast<int>(runs.size());
    if (runs.empty()) return s;
    // The first run speaks for the group, so the runs are expected to share the same hours.
    s.hours = runs.front()->hours;
    std::vector<double> firstWaves, cleared, stalls, after, replays;
    double played = 0.0;
    double battles = 0, gold = 0, gems = 0, revives = 0, videos = 0, buys = 0, factory = 0, unlocks = 0, chests = 0;
    std::map<std::string, int> killers;
    s.clearedAt.resize(static_cast<std::size_t>(worlds.count()));
    s.clearedRuns.assign(static_cast<std::size_t>(worlds.count()), 0);
    std::vector<std::vector<double>> clearTimes(static_cast<std::size_t>(worlds.count()));
    // Starts at the highest possible value so that the first run can lower it; the maximum starts
    // at 0.
    s.worldsClearedMin = worlds.count();
    for (const Run* run : runs) {
        if (!run->battles.empty()) {
            const BattleRecord& first = run->battles.front();
            // Careers without a battle stay out of this median, yet still count in `n` for the
            // averages below.
            firstWaves.push_back(first.wave);
            s.firstBattleWaves = first.wavesInWorld;
            if (first.result == BattleRecord::Result::WON) ++s.firstBattleWins;
        }
        for (int w = 1; w <= worlds.count(); ++w)
            if (auto at = run->ClearedAt(w)) clearTimes[static_cast<std::size_t>(w - 1)].push_back(*at);
        const int worldsCleared = run->WorldsCleared();
        cleared.push_back(worldsCleared);
        s.worldsClearedMin = std::min(s.worldsClearedMin, worldsCleared);
        s.worldsClearedMax = std::max(s.worldsClearedMax, worldsCleared);
        stalls.push_back(run->LongestStall(worlds));
        after.push_back(run->AfterLastWorld(worlds));
        replays.push_back(run->ReplayShare(worlds, run->EndHours()));
        played += run->EndHours();
        for (std::size_t src = 0; src < kSources; ++src) s.perHour[src] += static_cast<double>(run->Earned(SourceAt(src)));
        battles += static_cast<double>(run->battles.size());
        for (const BattleRecord& b : run->battles) {
            gold += static_cast<double>(b.Earned(Currency::GOLD));
            gems += static_cast<double>(b.Earned(Currency::GEMS));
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
    // Rates divide pooled totals by pooled hours, so longer careers weigh more: 300 gold in 10 h
    // and 100 in 2 h give 400 / 12 = 33.3, not the mean of 30 and 50. The fallback of 1 avoids
    // dividing by zero when nothing was played.
    const double hours = played > 0.0 ? played : 1.0;
    for (double& v : s.perHour) v /= hours;
    s.afterLastWorld = Median(after);
    s.replayShare = Median(replays);
    s.battles = battles / n;
    s.firstBattleWave = Median(firstWaves);
    for (std::size_t w = 0; w < clearTimes.size(); ++w) {
        s.clearedRuns[w] = static_cast<int>(clearTimes[w].size());
        s.clearedAt[w] = MedianOfSome(clearTimes[w], runs.size());
    }
    s.worldsCleared = Median(cleared);
    s.longestStall = Median(stalls);
    s.goldPerHour = gold / hours;  // over the hours played
    s.gemsPerHour = gems / hours;
    s.revivesPerHour = revives / hours;
    s.videosPerHour = videos / hours;
    // Uses the local total of battles over the runs, not s.battles, which is already an average
    // per career.
    s.boardBuysPerBattle = battles > 0 ? buys / battles : 0.0;
    s.factoryBuys = factory / n;
    s.unlocks = unlocks / n;
    s.chests = chests / n;
    int most = 0;
    // The map iterates by name and the comparison is strict, so a tie goes to the name that sorts
    // first.
    for (const auto& [name, count] : killers)
        if (count > most) {
            most = count;
            s.topKiller = name;
        }
    return s;
}

// No median gives an empty cell, which keeps it apart from a time of 0.
std::string Hours(const std::optional<double>& h) { return h ? fmt::format("{:.3f}", *h) : ""; }

}  // namespace

// A variant and plan without runs gets no summary, and runs whose names aren't in the lists are
// left out. The pointers collected refer into `runs` and are used only during this call.
std::vector<PlanSummary> Summarise(const std::vector<std::string>& variants, const std::vector<std::string>& plans,
                                   const std::vector<Run>& runs, const Worlds& worlds) {
    std::vector<PlanSummary> out;
    for (const std::string& variant : variants)
        for (const std::string& plan : plans) {
            std::vector<const Run*> mine;
            for (const Run& r : runs)
                if (r.variant == variant && r.plan == plan) mine.push_back(&r);
            if (!mine.empty()) out.push_back(SummariseOne(variant, plan, mine, worlds));
        }
    return out;
}

// Header and rows are built separately, so a new column must go into both at the same place. The
// world columns of a row follow the summary's own size, so `worlds` must have the same count as
// the one given to Summarise.
void WriteSummaryCsv(std::ostream& out, const std::vector<PlanSummary>& summaries, const Worlds& worlds) {
    out << "variant,plan,runs,hours,battles,first_battle_wave,first_battle_waves,first_battle_wins,worlds_cleared,"
           "worlds_cleared_min,worlds_cleared_max,longest_stall_h,after_last_world_h,last_world_replays,gold_per_h,"
           "gems_per_h,revives_per_h,videos_per_h,board_buys_per_battle,factory_buys,unlocks,chests,top_killer";
    for (std::size_t src = 0; src < kSources; ++src) out << "," << Info(SourceAt(src)).column << "_per_h";
    for (int w = 1; w <= worlds.count(); ++w) out << ",world" << w << "_cleared_h,world" << w << "_cleared_runs";
    out << "\n";
    for (const PlanSummary& s : summaries) {
        out << fmt::format("{},{},{},{},{:.1f},{:.1f},{},{},{:.1f},{},{},{:.3f},{:.3f},{:.3f},{:.1f},{:.2f},{:.2f},"
                           "{:.2f},{:.2f},{:.1f},{:.1f},{:.1f},{}",
                           s.variant, s.plan, s.runs, s.hours, s.battles, s.firstBattleWave, s.firstBattleWaves,
                           s.firstBattleWins, s.worldsCleared, s.worldsClearedMin, s.worldsClearedMax, s.longestStall,
                           s.afterLastWorld, s.replayShare, s.goldPerHour, s.gemsPerHour, s.revivesPerHour,
                           s.videosPerHour, s.boardBuysPerBattle, s.factoryBuys, s.unlocks, s.chests, s.topKiller);
        for (double v : s.perHour) out << fmt::format(",{:.1f}", v);
        for (std::size_t w = 0; w < s.clearedAt.size(); ++w) out << "," << Hours(s.clearedAt[w]) << "," << s.clearedRuns[w];
        out << "\n";
    }
}

}  // namespace lab
