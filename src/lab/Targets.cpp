/*
 * Turns recorded careers into a list of pass or fail rows, then prints that list as CSV or as an
 * aligned table. MeasureTargets picks careers by variant and plan, reduces them to an Estimate (a
 * median, a ratio or a share) and tests it against a goal written in the code. Searches over all
 * shipped plans read the first folder, while a target on one named plan or variant takes the first
 * folder that has its careers. A folder's first variant serves as its base. Rows keep the order in
 * which the blocks push them, and a target without careers still gets a failing row.
 */
#include "lab/Targets.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "lab/Plan.h"
#include "lab/Values.h"

namespace lab {
namespace {

using Runs = std::vector<const Run*>;

// The careers of `plan` on the variant `variant` in the first folder that has them, with the
// base careers of the same folder (for a variant's comparison).
struct Found {
    // Pointers into the Results that were searched, so the folders must outlive a Found. `ok()`
    // speaks for `runs` alone.
    Runs runs, base;
    bool ok() const { return !runs.empty(); }
};

// The first folder with a match wins: careers of the same variant and plan in a later folder are
// ignored, not merged. When `variant` is the base itself, `runs` and `base` hold the same careers.
Found Find(const std::vector<Results>& folders, const std::string& variant, const std::string& plan) {
    for (const Results& f : folders) {
        Runs runs = RunsOf(f, variant, plan);
        if (runs.empty()) continue;
        return {std::move(runs), RunsOf(f, f.meta.variants.front().name, plan)};
    }
    return {};
}

// Leaves the estimate at its default, which is not known, so the printers show no number for it,
// and sets pass to false.
TargetResult Missing(std::string target, std::string goal, std::string what) {
    return {std::move(target), {}, std::move(goal), false, "not measured: no careers of " + what};
}

// A censored estimate is a lower bound, so it can still prove "at least": a censored 24 meets a
// goal of 20, since the true figure is no smaller.
bool AtLeast(const Estimate& e, double goal) { return e.known() && e.value >= goal; }
// A censored estimate cannot prove "at most": a censored 12 fails a goal of 15, because the true
// figure may lie above both.
bool AtMost(const Estimate& e, double goal) { return e.known() && !e.censored && e.value <= goal; }

// Median of a figure over the plan's careers, in the folder of the shipped plans.
Estimate Median(const Runs& runs, const CareerFigure& figure) { return MedianOf(SamplesOf(runs, figure)); }

// The plans of the first folder that bought something: the sensible ones.
std::vector<std::string> SensiblePlans(const Results& main) {
    // Keeps the order of `meta.plans`, which settles ties in the searches below.
    std::vector<std::string> out;
    for (const std::string& plan : main.meta.plans) {
        bool bought = false;
        // One purchase in one career is enough for the plan to count.
        for (const Run* r : RunsOf(main, main.meta.variants.front().name, plan)) bought = bought || !r->purchases.empty();
        if (bought && plan != kNoPurchasePlan) out.push_back(plan);
    }
    return out;
}

// Won battles' length in minutes, by world, for plans that play at speed 1.
CareerFigure WonBattleMinutes(int world) {
    // Takes the median within a career first, and the caller takes the median across careers, so a
    // career with many won battles weighs no more than one with few. A career without a win in
    // `world` gives no sample.
    return [world](const Run& r) -> std::optional<Sample> {
        std::vector<double> minutes;
        for (const BattleRecord& b : r.battles)
            if (b.world == world && b.result == BattleRecord::Result::WON) minutes.push_back(b.seconds / 60.0);
        if (minutes.empty()) return std::nullopt;
        // The qualifier is needed: the two-argument Median above hides the one of the enclosing
        // namespace from a plain call.
        return Sample{lab::Median(minutes), false};
    };
}

}  // namespace

// No folders give an empty list. Otherwise the first folder must name at least one variant,
// because the first name is read as the base without a test.
std::vector<TargetResult> MeasureTargets(const std::vector<Results>& folders, const Worlds& worlds,
                                         const game::TurretConfig& catalogue) {
    std::vector<TargetResult> out;
    if (folders.empty()) return out;
    const Results& main = folders.front();
    const std::string base = main.meta.variants.front().name;
    const int last = worlds.count();
    // Data with fewer than ten worlds lowers the goal to its last one: 8 worlds give goal 8 and
    // the text "world 8 (the data has 8)", while 12 worlds give "world 10".
    const int goal = std::min(10, last);
    const std::string goalText = goal == 10 ? "world 10" : fmt::format("world {} (the data has {})", goal, last);
    const CareerFigure toLast = HoursToWorld(last), toGoal = HoursToWorld(goal);
    const std::vector<std::string> plans = main.meta.plans;

    // Length.
    {
        std::string fastest;
        Estimate best;
        for (const std::string& plan : SensiblePlans(main)) {
            const Estimate e = Median(RunsOf(main, base, plan), toLast);
            // The strict comparison keeps the earlier plan on a tie. The comma joins both
            // assignments under the one `if`, so the name and the estimate stay a pair.
            if (e.known() && (!best.known() || e.value < best.value)) best = e, fastest = plan;
        }
        // Testing the fastest plan covers the slower sensible ones too. If none has a known
        // median, `best` stays unknown and AtLeast fails the row.
        out.push_back({"length: the fastest plan wins the last world after (h)", best, ">= 20", AtLeast(best, 20.0),
                       fastest.empty() ? "no plan bought anything" : "\"" + fastest + "\""});
        const Found balanced = Find(folders, base, kBalancedPlan);
        if (!balanced.ok()) out.push_back(Missing("length: \"balanced\" wins the last world after (h)", ">= 30", kBalancedPlan));
        else {
            const Estimate e = Median(balanced.runs, toLast);
            out.push_back({"length: \"balanced\" wins the last world after (h)", e, ">= 30", AtLeast(e, 30.0), ""});
        }
        std::string worst;
        Estimate most;
        // Goes through all plans, also those that SensiblePlans leaves out, since replaying counts
        // whatever a plan buys.
        for (const std::string& plan : plans) {
            const Estimate e = Median(RunsOf(main, base, plan), [&](const Run& r) -> std::optional<Sample> {
                // A career that ended before 24 h did not fill the window, so its share is marked
                // censored; a median that comes out censored then fails AtMost however small it
                // is.
                return Sample{r.ReplayShare(worlds, 24.0), r.EndHours() < 24.0};
            });
            if (e.known() && (!most.known() || e.value > most.value)) most = e, worst = plan;
        }
        out.push_back({"length: battles replaying the last world in the first 24 h (largest share)", most, "<= 0.1",
                       AtMost(most, 0.1), worst.empty() ? "" : "\"" + worst + "\""});
    }
    // No wall.
    {
        std::string worst;
        Estimate most;
        for (const std::string& plan : SensiblePlans(main)) {
            const Estimate e = Median(RunsOf(main, base, plan), [&](const Run& r) -> std::optional<Sample> {
                // Times 60 turns hours into the minutes of the goal: a stall of 0.75 becomes 45.
                return Sample{r.LongestStall(worlds) * 60.0, false};
            });
            if (e.known() && (!most.known() || e.value > most.value)) most = e, worst = plan;
        }
        out.push_back({"no wall: the longest stall of a sensible plan (min)", most, "<= 60", AtMost(most, 60.0),
                       worst.empty() ? "" : "\"" + worst + "\""});
    }
    // Sessions of minutes: the speed-1 plans' won battles, world by world.
    {
        // The game speed is taken from the plans file named in the results. If loading throws, the
        // list is empty, no careers are gathered, and both session rows fail as unknown.
        const std::vector<Plan> authored = [&] {
            try {
                return LoadPlans(main.meta.plansFile);
            } catch (const std::exception&) {
                return std::vector<Plan>{};
            }
        }();
        // Pools the careers of all speed-1 plans, so the medians below run across plans. A plan in
        // the file that has no careers in the folder adds nothing.
        Runs speedOne;
        for (const Plan& p : authored)
            if (p.gameSpeed == 1.f)
                for (const Run* r : RunsOf(main, base, p.name)) speedOne.push_back(r);
        Estimate shortest, longest;
        int shortWorld = 0, longWorld = 0;
        // Worlds count from 1, which leaves 0 in `shortWorld` and `longWorld` free to mean that no
        // battle was won.
        for (int w = 1; w <= last; ++w) {
            std::vector<double> all;
            const Estimate e = Median(speedOne, WonBattleMinutes(w));
            if (!e.known()) continue;
            // The two extremes bound all measured worlds: medians of 4, 6 and 5 minutes give
            // shortest 4 (world 1) and longest 6 (world 2), so both goals hold. A single measured
            // world is both.
            if (!shortest.known() || e.value < shortest.value) shortest = e, shortWorld = w;
            if (!longest.known() || e.value > longest.value) longest = e, longWorld = w;
        }
        out.push_back({"sessions: a won battle at speed 1, the shortest world (min)", shortest, ">= 3",
                       AtLeast(shortest, 3.0), shortWorld ? fmt::format("world {}", shortWorld) : "no battle won"});
        out.push_back({"sessions: a won battle at speed 1, the longest world (min)", longest, "<= 8",
                       AtMost(longest, 8.0), longWorld ? fmt::format("world {}", longWorld) : "no battle won"});
    }
    // The start.
    {
        const Found balanced = Find(folders, base, kBalancedPlan);
        if (!balanced.ok()) {
            out.push_back(Missing("the start: \"balanced\" wins world 1 after (min)", "<= 15", kBalancedPlan));
            out.push_back(Missing("the start: waves of the first battle, \"balanced\"", ">= 8", kBalancedPlan));
        } else {
            const Estimate first = Median(balanced.runs, [](const Run& r) -> std::optional<Sample> {
                if (auto at = r.ClearedAt(1)) return Sample{*at * 60.0, false};
                // A career that never cleared world 1 gives its end as a lower bound. One that
                // stopped after 0.2 h yields a censored 12 minutes, which must not pass as a win
                // within 15.
                return Sample{r.EndHours() * 60.0, true};
            });
            out.push_back({"the start: \"balanced\" wins world 1 after (min)", first, "<= 15", AtMost(first, 15.0), ""});
            const Estimate waves = Median(balanced.runs, [](const Run& r) -> std::optional<Sample> {
                // `front()` needs at least one battle; a career without any gives no sample.
                if (r.battles.empty()) return std::nullopt;
                return Sample{static_cast<double>(r.battles.front().wave), false};
            });
            out.push_back({"the start: waves of the first battle, \"balanced\"", waves, ">= 8", AtLeast(waves, 8.0), ""});
        }
    }
    // Choices count.
    {
        const Found attack = Find(folders, base, kAttackOnlyPlan);
        std::string fastest;
        Samples best;
        double bestValue = 0.0;
        for (const std::string& plan : SensiblePlans(main)) {
            // Left out so that "attack only" is not compared with itself when it would be the
            // fastest.
            if (plan == kAttackOnlyPlan) continue;
            const Samples s = SamplesOf(RunsOf(main, base, plan), toGoal);
            const Estimate e = MedianOf(s);
            // An empty `fastest` means nothing was chosen yet. The samples are kept beside the
            // median because Ratio works on samples.
            if (e.known() && (fastest.empty() || e.value < bestValue)) fastest = plan, best = s, bestValue = e.value;
        }
        const std::string name = "choices: \"attack only\" is slower to " + goalText + " than the best plan (times)";
        if (!attack.ok() || fastest.empty()) out.push_back(Missing(name, ">= 1.5", kAttackOnlyPlan));
        else {
            // The order of the arguments matters: the side expected to be faster goes first, as in
            // the other Ratio calls here, and the goals above 1 rest on that.
            const Estimate r = Ratio(best, SamplesOf(attack.runs, toGoal));
            out.push_back({name, r, ">= 1.5", AtLeast(r, 1.5), "best: \"" + fastest + "\""});
        }
        for (const char* tab : kTabNames) {
            const std::string target = fmt::format("choices: \"balanced\" without the {} tab is slower to {} (times)",
                                                   tab, goalText);
            // The variant is found by its exact name, so this prefix must match the name stored in
            // the results.
            const Found without = Find(folders, std::string("without tab:") + tab, kBalancedPlan);
            if (!without.ok()) {
                out.push_back(Missing(target, ">= 1.1", std::string("\"balanced\" without ") + tab));
                continue;
            }
            // Compares with `without.base`, from the same folder as the variant, rather than with
            // the careers of the first folder.
            const Estimate r = Ratio(SamplesOf(without.base, toGoal), SamplesOf(without.runs, toGoal));
            out.push_back({target, r, ">= 1.1", AtLeast(r, 1.1), ""});
        }
        // Every row sold is worth something.
        std::vector<RowValue> values;
        // Unlike Find, this gathers from all folders, so a row measured in two of them is counted
        // twice. Tabs and rewards are filtered out, leaving single rows.
        for (const Results& f : folders)
            for (RowValue& v : RowValues(f, catalogue, goal))
                if (v.plan == kBalancedPlan && TabOfName(v.item) < 0 &&
                    std::find(kRewardNames.begin(), kRewardNames.end(), v.item) == kRewardNames.end())
                    values.push_back(std::move(v));
        int clear = 0;
        // Clear of zero means the whole interval lies above it: 0.4 hours with a low end of -0.1
        // does not count, with a low end of 0.05 it does.
        for (const RowValue& v : values) clear += v.hoursSooner.known() && v.hoursSooner.low > 0.0;
        Estimate share;
        if (!values.empty()) {
            // The share is a plain count, so its interval has no width: 18 of 20 rows give 0.9 for
            // all three. Passing is decided on the integer counts, not on this quotient.
            share.value = share.low = share.high = static_cast<double>(clear) / static_cast<double>(values.size());
            share.n = static_cast<int>(values.size());
        }
        const std::string rowsTarget = "choices: rows whose value to \"balanced\" is clear of zero (share)";
        if (values.empty()) out.push_back(Missing(rowsTarget, "= 1", "\"balanced\" without each row (--row-values)"));
        else
            out.push_back({rowsTarget, share, "= 1", clear == static_cast<int>(values.size()),
                           fmt::format("{} of {} rows", clear, values.size())});
        // Gives each row a target of its own, so a row that is not clear of zero fails here and
        // also lowers the share above.
        for (const RowValue& v : values)
            out.push_back({"choices: value of " + v.item + " to \"balanced\" (hours sooner to " + goalText + ")",
                           v.hoursSooner, "> 0", v.hoursSooner.known() && v.hoursSooner.low > 0.0,
                           v.coinSpent + v.goldSpent > 0.0
                               ? fmt::format("{:.0f} coin and {:.0f} gold spent on it", v.coinSpent, v.goldSpent)
                               : std::string("never bought by \"balanced\"")});
    }
    // Rewards count.
    {
        const std::string idle = "rewards: \"balanced\" without the idle claim is slower to " + goalText + " (times)";
        const Found without = Find(folders, "without idle-claim", kBalancedPlan);
        if (!without.ok()) out.push_back(Missing(idle, ">= 1.05", "\"balanced\" without idle-claim"));
        else {
            const Estimate r = Ratio(SamplesOf(without.base, toGoal), SamplesOf(without.runs, toGoal));
            out.push_back({idle, r, ">= 1.05", AtLeast(r, 1.05), ""});
        }
        const std::string videos = "rewards: watching every video is faster to " + goalText + " than none (times)";
        // `none` is the plain balanced plan. The two sides are searched separately and may come
        // from different folders.
        const Found every = Find(folders, base, kEveryVideoPlan), none = Find(folders, base, kBalancedPlan);
        if (!every.ok() || !none.ok()) out.push_back(Missing(videos, ">= 1.1", kEveryVideoPlan));
        else {
            const Estimate r = Ratio(SamplesOf(every.runs, toGoal), SamplesOf(none.runs, toGoal));
            out.push_back({videos, r, ">= 1.1", AtLeast(r, 1.1), "videos' own time counted"});
        }
    }
    return out;
}

std::string TargetsCsv(const std::vector<TargetResult>& targets) {
    std::string csv = "target,value,low,high,goal,pass,note\n";
    // Fields are written without quotes, so a comma in a text would shift the columns: "a, b"
    // becomes "a; b". The goals set above hold no commas and go in as they are.
    auto clean = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', ';');
        return s;
    };
    for (const TargetResult& t : targets) {
        // Leaves value, low and high empty but keeps all seven columns, and writes "fail" whatever
        // `pass` holds.
        if (!t.value.known()) {
            csv += fmt::format("{},,,,{},fail,{}\n", clean(t.target), t.goal, clean(t.note));
            continue;
        }
        // A censored value gets a prefix, as in ">=24.000", so a reader of the CSV cannot take
        // this column as purely numeric.
        csv += fmt::format("{},{}{:.3f},{:.3f},{:.3f},{},{},{}\n", clean(t.target), t.value.censored ? ">=" : "",
                           t.value.value, t.value.low, t.value.high, t.goal, t.pass ? "pass" : "fail", clean(t.note));
    }
    return csv;
}

std::string TargetsTable(const std::vector<TargetResult>& targets) {
    std::size_t width = 0;
    // A pass of its own, because the first column's width must be known before any line is
    // formatted.
    for (const TargetResult& t : targets) width = std::max(width, t.target.size());
    std::string out;
    int passed = 0;
    for (const TargetResult& t : targets) {
        passed += t.pass;
        const std::string value = t.value.known() ? t.value.Text(2) : "n/a";
        // The nested braces take `width` as the argument right after the target. The other widths
        // are minimums: longer text is not cut, it pushes the rest of its line to the right.
        out += fmt::format("{:<{}}  {:<26} {:<8} {:<4}  {}\n", t.target, width, value, t.goal, t.pass ? "pass" : "FAIL",
                           t.note);
    }
    // Rows that could not be measured count in the total too; an empty list gives "0 of 0 targets
    // met".
    out += fmt::format("{} of {} targets met\n", passed, targets.size());
    return out;
}

}  // namespace lab
