/*
 * Checks which offer a plan buys next, or that it waits. A table of cases gives NextPurchase a
 * spending rule, an unlock habit, the offers, what was spent per tab and the money at hand. The
 * index it returns is turned into a name and compared with the one expected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lab/Spending.h"

namespace lab {
namespace {

using Unlocks = FactoryRule::Unlocks;
// Positions of the tabs in the weights and in the spent amounts; the order has to match the one
// used in Shares.
constexpr int ATK = 0, HP = 1, COIN = 2;

SpendRule Cheapest() {
    SpendRule r;
    r.pick = SpendRule::Pick::CHEAPEST;
    return r;
}

SpendRule Shares(double atk, double hp, double coin = 0, double allies = 0) {
    SpendRule r;
    r.pick = SpendRule::Pick::WEIGHTED;
    r.weights = {atk, hp, coin, allies};
    return r;
}

// Row and Unlock differ mainly in the third value, the flag that marks an unlock; the unlock habit
// applies only to offers that carry it.
Offer Row(int tab, std::int32_t price, const char* name) { return {tab, price, false, 0, name}; }
Offer Unlock(int tab, std::int32_t price, const char* name) { return {tab, price, true, 1, name}; }

struct Case {
    const char* what;
    SpendRule rule;
    Unlocks unlocks;
    std::vector<Offer> offers;
    Spending spent;
    std::int32_t money;
    std::optional<std::string> bought;  // the name bought, or nothing
};

TEST(NextPurchase, FollowsThePlansRule) {
    // ATK_SPEED is listed after ATK but costs less, so a pick by list order inside a tab would
    // show. The cheapest offer of all lies in COIN, a tab that Shares(3, 1) gives nothing.
    const std::vector<Offer> board = {Row(ATK, 30, "ATK"), Row(ATK, 20, "ATK_SPEED"), Row(HP, 25, "HP"),
                                      Row(COIN, 10, "COIN_PER_WAVE")};
    // Spent amounts are weighed against shares. With shares 3 and 1 and 90 and 20 spent, ATK
    // stands at 90 / 3 = 30 and HP at 20 / 1 = 20, so HP is behind and buys. With 0 and 10 spent
    // ATK is behind, but its cheapest row costs 20 and only 19 is there: nothing is bought,
    // although COIN_PER_WAVE at 10 would be affordable. With nothing spent the tabs are level and
    // the first one goes.
    const Case cases[] = {
        {"buys nothing never buys", SpendRule{}, Unlocks::NEVER, board, {}, 1000, std::nullopt},
        {"cheapest takes the cheapest of any tab", Cheapest(), Unlocks::NEVER, board, {}, 100, "COIN_PER_WAVE"},
        {"cheapest waits while the cheapest is out of reach", Cheapest(), Unlocks::NEVER, board, {}, 9, std::nullopt},
        {"a tie goes to the row listed first", Cheapest(), Unlocks::NEVER,
         {Row(HP, 20, "HP"), Row(ATK, 20, "ATK")}, {}, 100, "HP"},
        {"shares start with the first tab that has one", Shares(3, 1), Unlocks::NEVER, board, {}, 100, "ATK_SPEED"},
        {"shares go to the tab furthest below its share", Shares(3, 1), Unlocks::NEVER, board, Spending{{90, 20, 0, 0}},
         100, "HP"},
        {"shares keep to the tab and save up for it", Shares(3, 1), Unlocks::NEVER, board, Spending{{0, 10, 0, 0}}, 19,
         std::nullopt},
        {"a tab without a share is never bought from", Shares(0, 1), Unlocks::NEVER, {Row(ATK, 1, "ATK")}, {}, 100,
         std::nullopt},
        {"a tab with nothing on offer takes no part", Shares(1, 1), Unlocks::NEVER, {Row(HP, 50, "HP")},
         Spending{{0, 500, 0, 0}}, 100, "HP"},
        {"unlocks never: the set is left", Cheapest(), Unlocks::NEVER, {Unlock(ATK, 5, "CRIT_CHANCE"), Row(HP, 50, "HP")},
         {}, 100, "HP"},
        {"unlocks first: an affordable set before a cheaper row", Cheapest(), Unlocks::FIRST,
         {Row(HP, 5, "HP"), Unlock(ATK, 50, "CRIT_CHANCE")}, {}, 100, "CRIT_CHANCE"},
        {"unlocks first: rows while the set is out of reach", Cheapest(), Unlocks::FIRST,
         {Row(HP, 5, "HP"), Unlock(ATK, 500, "CRIT_CHANCE")}, {}, 100, "HP"},
        {"unlocks with rows: a set is a candidate at its price", Cheapest(), Unlocks::WITH_ROWS,
         {Row(HP, 60, "HP"), Unlock(ATK, 50, "CRIT_CHANCE")}, {}, 100, "CRIT_CHANCE"},
        {"unlocks first: never a set of a tab without a share", Shares(0, 1), Unlocks::FIRST,
         {Unlock(ATK, 5, "CRIT_CHANCE"), Row(HP, 50, "HP")}, {}, 100, "HP"},
    };
    for (const Case& c : cases) {
        const auto pick = NextPurchase(c.rule, c.unlocks, c.offers, c.spent, c.money);
        // The test is whether an index is present, not its value: index 0 is a valid purchase, as
        // in the tie case.
        const std::optional<std::string> bought = pick ? std::optional(c.offers[*pick].nameID) : std::nullopt;
        EXPECT_EQ(bought, c.bought) << c.what;
    }
}

}  // namespace
}  // namespace lab
