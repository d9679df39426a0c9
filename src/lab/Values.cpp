/*
 * Compares the later variants of an experiment with its first one, plan by plan, and builds a new
 * plan from the outcome. RunsOf selects the careers on which both comparisons rest. RowValues
 * covers variants that leave out a single item and adds what the base careers spent on it, while
 * Differences takes any later variant and sets all headline figures side by side. SearchedPlan
 * turns the output of RowValues into buying weights, and the two CSV writers print the results in
 * the order they were made.
 */
#include "lab/Values.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "game/progression/UpgradeItemModel.h"

namespace lab {
namespace {

using game::UpgradeItemModel;

// The rows an item of --without stands for: a row, or every row of a tab; none for a reward.
std::set<std::string> RowsOf(const std::string& item, const game::TurretConfig& catalogue) {
    // The index of a tab's name is cast straight to the catalogue's type, so the tab names and
    // that enum must keep the same order.
    if (const int tab = TabOfName(item); tab >= 0) {
        std::set<std::string> rows;
        for (const auto& d : catalogue.ArrayOf(static_cast<UpgradeItemModel::TYPE>(tab))) rows.insert(d.nameID);
        return rows;
    }
    // Any other name, a reward's included, comes back as a set of one.
    return {item};
}

}  // namespace

// The pointers refer into `results.runs`: they dangle once `results` is gone or that vector
// reallocates. Both names must match exactly, and no match gives an empty list.
std::vector<const Run*> RunsOf(const Results& results, const std::string& variant, const std::string& plan) {
    std::vector<const Run*> out;
    for (const Run& r : results.runs)
        if (r.variant == variant && r.plan == plan) out.push_back(&r);
    return out;
}

std::vector<RowValue> RowValues(const Results& results, const game::TurretConfig& catalogue, int goalWorld) {
    std::vector<RowValue> values;
    const Meta& meta = results.meta;
    if (meta.variants.empty()) return values;
    const std::string& base = meta.variants.front().name;
    const CareerFigure reach = HoursToWorld(goalWorld);
    // Starts at 1 because variant 0 is the base.
    for (std::size_t v = 1; v < meta.variants.size(); ++v) {
        const VariantMeta& variant = meta.variants[v];
        // With two items left out, or edited data as well, the difference could not be credited to
        // one item.
        if (variant.without.size() != 1 || !variant.edits.empty()) continue;
        const std::string& item = variant.without.front();
        const std::set<std::string> rows = RowsOf(item, catalogue);
        for (const std::string& plan : meta.plans) {
            const auto with = RunsOf(results, base, plan), without = RunsOf(results, variant.name, plan);
            if (with.empty() || without.empty()) continue;
            RowValue value;
            value.plan = plan;
            value.item = item;
            value.variant = variant.name;
            // Positive when the item helps: 30 h with it and 33 h without give 3 hours sooner.
            value.hoursSooner = Difference(SamplesOf(with, reach), SamplesOf(without, reach));
            // Spending is read from the base careers, the ones that had the item to buy.
            for (const Run* r : with)
                for (const Purchase& p : r->purchases) {
                    const int tab = TabOfName(item);
                    // Opening a set counts as spending on the whole tab, recognised by the start
                    // of the purchase's name. The test for `tab >= 0` comes first so that the
                    // names are not indexed with a negative number.
                    const bool ofTab = tab >= 0 && p.where == Purchase::Where::UNLOCK &&
                                       p.item.starts_with(std::string(kTabNames[static_cast<std::size_t>(tab)]) + " set ");
                    if (!rows.count(p.item) && !ofTab) continue;
                    (p.currency == Currency::COIN ? value.coinSpent : value.goldSpent) += p.price;
                    // An unlock adds its price but no level: three levels at 100 coin plus an
                    // unlock at 500 make 800 coin and 3 levels.
                    if (!ofTab) value.levels += 1.0;
                }
            // Not zero, since empty sides were skipped above. Careers that never bought the item
            // count too and pull the means down.
            const double n = static_cast<double>(with.size());
            value.coinSpent /= n;
            value.goldSpent /= n;
            value.levels /= n;
            values.push_back(std::move(value));
        }
    }
    return values;
}

std::vector<VariantDifference> Differences(const Results& results, const Worlds& worlds) {
    std::vector<VariantDifference> out;
    const Meta& meta = results.meta;
    // A lone base has nothing to be compared with.
    if (meta.variants.size() < 2) return out;
    const std::string& base = meta.variants.front().name;
    for (std::size_t v = 1; v < meta.variants.size(); ++v)
        for (const std::string& plan : meta.plans) {
            const auto a = RunsOf(results, base, plan), b = RunsOf(results, meta.variants[v].name, plan);
            if (a.empty() || b.empty()) continue;
            for (const Headline& h : Headlines(worlds)) {
                // The base goes first, so a positive difference means the variant's figure is the
                // larger one.
                const Samples sa = SamplesOf(a, h.figure), sb = SamplesOf(b, h.figure);
                out.push_back({meta.variants[v].name, plan, h.name, MedianOf(sa), MedianOf(sb), Difference(sa, sb)});
            }
        }
    return out;
}

// RowValue does not hold its goal world, so the caller must pass the one the values were measured
// with.
std::string RowValuesCsv(const std::vector<RowValue>& values, int goalWorld) {
    std::string csv = fmt::format(
        "plan,item,goal_world,hours_sooner,low,high,censored,coin_spent,gold_spent,levels,hours_per_1k_coin,"
        "hours_per_1k_gold\n");
    for (const RowValue& v : values)
        csv += fmt::format("{},{},{},{:.3f},{:.3f},{:.3f},{},{:.0f},{:.0f},{:.1f},{:.4f},{:.4f}\n", v.plan, v.item,
                           goalWorld, v.hoursSooner.value, v.hoursSooner.low, v.hoursSooner.high,
                           v.hoursSooner.censored ? 1 : 0, v.coinSpent, v.goldSpent, v.levels, v.PerThousandCoin(),
                           v.PerThousandGold());
    return csv;
}

std::string DifferencesCsv(const std::vector<VariantDifference>& differences) {
    std::string csv = "variant,plan,figure,base,value,difference,low,high,censored\n";
    // The low, high and censored columns describe the difference, not the two medians before it.
    for (const VariantDifference& d : differences)
        csv += fmt::format("{},{},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{}\n", d.variant, d.plan, d.figure, d.base.value,
                           d.value.value, d.difference.value, d.difference.low, d.difference.high,
                           d.difference.censored ? 1 : 0);
    return csv;
}

std::optional<Plan> SearchedPlan(const Plan& plan, const std::vector<RowValue>& values) {
    std::map<std::string, double> perLevel;
    for (const RowValue& v : values) {
        const bool row = TabOfName(v.item) < 0 &&
                         std::find(kRewardNames.begin(), kRewardNames.end(), v.item) == kRewardNames.end();
        // Asking for levels above 0 keeps the division below from dividing by zero: 3 hours over
        // 12 levels give 0.25 per level. If an item occurs twice for the plan, the later value
        // replaces the earlier.
        if (row && v.plan == plan.name && v.levels > 0.0 && v.hoursSooner.value > 0.0)
            perLevel[v.item] = v.hoursSooner.value / v.levels;
    }
    if (perLevel.empty()) return std::nullopt;
    Plan searched = plan;
    searched.name = "searched from " + plan.name;
    searched.description = "Buys the level of the most measured value per coin or gold: the rows' values were measured "
                           "for \"" + plan.name + "\" (hours sooner to the goal world per level bought); rows of no "
                           "measured value are never bought. Otherwise plays as \"" + plan.name + "\".";
    // The cast gives both pointers one type, which the braced list needs. They point into the
    // copy, so `plan` stays unchanged.
    for (SpendRule* rule : {&searched.battle, static_cast<SpendRule*>(&searched.factory)}) {
        // A rule that buys nothing stays that way instead of starting to buy by value.
        if (rule->pick == SpendRule::Pick::NOTHING) continue;
        rule->pick = SpendRule::Pick::VALUE;
        rule->values = perLevel;
    }
    // Stands outside the loop, so it applies even when the factory rule picks nothing; other
    // unlock modes are kept.
    if (searched.factory.unlocks == FactoryRule::Unlocks::WITH_ROWS) searched.factory.unlocks = FactoryRule::Unlocks::FIRST;
    return searched;
}

}  // namespace lab
