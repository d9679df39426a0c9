#pragma once
// One battle of a simulated career, with the home visit before it: a row of runs.csv. A career
// writes the row, the lab reads it back, so the figures a chart draws are those of the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lab/Attribution.h"

namespace lab {

struct BattleRecord {
    enum class Result { WON, LOST, CUT };  // CUT: the career's time ran out during the battle

    std::string variant;       // the data it was played on ("" for the data as it stands)
    std::string plan;
    std::uint32_t seed = 0;
    int battle = 0;            // from 1, in the career
    double startHours = 0.0;   // play time when the battle button was pressed
    int world = 0;             // from 1
    int wavesInWorld = 0;
    int wave = 0;              // waves completed (the wave count after a win)
    Result result = Result::LOST;
    double seconds = 0.0;      // play time from the battle button to the claim
    std::int32_t coinStart = 0;  // the world's start coin
    std::int32_t coin = 0;     // battle coin earned: kills, gifts, four-times offers and the bonus
    std::int32_t spent = 0;    // battle coin spent on the board
    int purchases = 0;         // board purchases
    int revives = 0;
    std::string falls;         // every fall, revived or not: "wave:enemy" joined by ';' (waves from 1)
    std::string fellTo;        // the enemy type whose blow ended a lost battle
    // The home visit before the battle.
    int factoryBuys = 0;
    int unlocks = 0;
    int chests = 0;
    int videos = 0;            // rewarded videos watched, home visit and battle
    // Since the previous row, by source: the battle's coin, and what the home visit and the
    // battle's claim paid of the other currencies.
    Amounts earned{};
    std::int32_t goldSpent = 0, gemsSpent = 0;
    // The wallet after the claim.
    std::int32_t gold = 0, gems = 0, bank = 0;
    // When the career's best progress (waves cleared, all worlds together) first and last rose in
    // this battle; empty when it did not.
    std::optional<double> bestFromHours, bestToHours;

    static std::string CsvHeader();
    std::string ToCsv() const;
    // A row written by ToCsv; nullopt for anything else.
    static std::optional<BattleRecord> FromCsv(std::string_view line);

    static const char* ResultName(Result result);
    double endHours() const { return startHours + seconds / 3600.0; }
    // What the sources of one currency add up to.
    std::int64_t Earned(Currency currency) const;
};

}  // namespace lab
