/*
 * Filters the offers down to those the rule accepts, then picks one by value, by neediest tab or
 * by price. Apart from unlocks that go first, price is held against the money only after the pick,
 * so a pick out of reach means no purchase. No state is kept between calls: the caller's totals
 * per tab steer the weighted choice, and the result is a position in the caller's own list.
 */
#include "lab/Spending.h"

#include <limits>

namespace lab {
namespace {

// The cheapest offer that `take` accepts, or nullopt.
template <class Take>
std::optional<std::size_t> Cheapest(const std::vector<Offer>& offers, Take take) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < offers.size(); ++i)
        if (take(offers[i]) && (!best || offers[i].price < offers[*best].price)) best = i;
    return best;
}

// The tab furthest below its share, among the tabs with a share and an offer.
std::optional<int> NeediestTab(const SpendRule& rule, const std::vector<Offer>& offers, const Spending& spent) {
    // 300 spent at weight 3 gives 100, and 150 spent at weight 1 gives 150, so the first tab is
    // further behind. On a tie the lower tab stays.
    std::optional<int> best;
    double bestRatio = std::numeric_limits<double>::infinity();
    for (int tab = 0; tab < static_cast<int>(rule.weights.size()); ++tab) {
        const double weight = rule.weights[static_cast<std::size_t>(tab)];
        if (weight <= 0.0) continue;
        bool offered = false;
        for (const Offer& o : offers) offered = offered || o.tab == tab;
        if (!offered) continue;
        const double ratio = static_cast<double>(spent.byTab[static_cast<std::size_t>(tab)]) / weight;
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = tab;
        }
    }
    return best;
}

}  // namespace

std::optional<std::size_t> NextPurchase(const SpendRule& rule, FactoryRule::Unlocks unlocks,
                                        const std::vector<Offer>& offers, const Spending& spent, std::int32_t money) {
    if (rule.pick == SpendRule::Pick::NOTHING) return std::nullopt;
    const bool weighted = rule.pick == SpendRule::Pick::WEIGHTED;
    const bool byValue = rule.pick == SpendRule::Pick::VALUE;
    auto wanted = [&](const Offer& o) {
        if (rule.closed[static_cast<std::size_t>(o.tab)]) return false;
        if (o.unlock && unlocks == FactoryRule::Unlocks::NEVER) return false;
        if (byValue && !o.unlock) return rule.ValueOf(o.nameID) > 0.0;
        return !weighted || rule.weights[static_cast<std::size_t>(o.tab)] > 0.0;
    };
    // Takes the first affordable unlock in list order, not the cheapest. When none is affordable,
    // the choice goes on to the rows.
    if (unlocks == FactoryRule::Unlocks::FIRST) {
        for (std::size_t i = 0; i < offers.size(); ++i)
            if (offers[i].unlock && wanted(offers[i]) && offers[i].price <= money) return i;
    }
    auto rowsToo = [&](const Offer& o) { return wanted(o) && (!o.unlock || unlocks == FactoryRule::Unlocks::WITH_ROWS); };

    std::optional<std::size_t> pick;
    if (byValue) {
        // The most value per coin; a free level first.
        double best = -1.0;
        // Unlocks are skipped here, so a VALUE rule buys them only through FIRST above. Value 6 at
        // price 200 (0.03) beats value 2 at price 100 (0.02).
        for (std::size_t i = 0; i < offers.size(); ++i) {
            const Offer& o = offers[i];
            if (o.unlock || !wanted(o)) continue;
            const double worth = o.price <= 0 ? std::numeric_limits<double>::infinity()
                                              : rule.ValueOf(o.nameID) / static_cast<double>(o.price);
            if (worth > best) {
                best = worth;
                pick = i;
            }
        }
    } else if (weighted) {
        // The neediest tab is sought among acceptable offers only, so a tab holding nothing but
        // refused unlocks can't win.
        std::vector<Offer> candidates;
        for (const Offer& o : offers)
            if (rowsToo(o)) candidates.push_back(o);
        const std::optional<int> tab = NeediestTab(rule, candidates, spent);
        if (!tab) return std::nullopt;
        pick = Cheapest(offers, [&](const Offer& o) { return rowsToo(o) && o.tab == *tab; });
    } else {
        pick = Cheapest(offers, rowsToo);
    }
    // Returning nothing lets the money build up for the pick, rather than going to a cheaper
    // offer.
    if (!pick || offers[*pick].price > money) return std::nullopt;
    return pick;
}

}  // namespace lab
