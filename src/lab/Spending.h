#pragma once
// What a plan buys next: the choice among the purchases the screen offers, kept apart from the
// game so that the rule itself can be read and tested.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lab/Plan.h"

namespace lab {

// One purchase on offer: an upgrade row, or (in the factory) a tab's next unlock set.
struct Offer {
    int tab = 0;              // 0 to 3, in the order of kTabNames
    std::int32_t price = 0;
    bool unlock = false;
    int index = 0;            // the row's itemID, or the set's index
    std::string nameID;       // the row's, or the first of the set's names
};

// Money spent so far, by tab: the shares a weighted plan keeps to.
struct Spending {
    std::array<std::int64_t, 4> byTab{};
    void Add(const Offer& offer) { byTab[static_cast<std::size_t>(offer.tab)] += offer.price; }
};

// The purchase `rule` makes next among `offers` (in the order the screen lists them) with
// `money`: its position in `offers`, or nullopt when it buys nothing now, because nothing is
// offered or because what it saves for is out of reach. Ties go to the offer listed first.
//  - CHEAPEST takes the cheapest offer.
//  - WEIGHTED takes the cheapest offer of the tab furthest below its share of `spent` (spent /
//    weight; tabs without a share or without an offer take no part).
//  - VALUE takes the row of the most value per price (SpendRule::values).
//  - Unlocks FIRST: an affordable unlock comes before any row.
// Tabs the rule has closed take no part.
std::optional<std::size_t> NextPurchase(const SpendRule& rule, FactoryRule::Unlocks unlocks,
                                        const std::vector<Offer>& offers, const Spending& spent, std::int32_t money);

}  // namespace lab
