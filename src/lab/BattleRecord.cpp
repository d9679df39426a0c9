/*
 * Converts a battle's record to a line of comma-separated text and back. The header, the format
 * string in ToCsv and the indices in FromCsv describe the same 27 columns in the same order, so a
 * column added or moved has to change in all three, and kFieldCount with them. Text is written
 * without quoting, so the plan and enemy names must hold no comma. Reading gives a full record or
 * nothing.
 */
#include "lab/BattleRecord.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

namespace lab {
namespace {

// The pieces are views into the line and last only as long as its characters do. Empty pieces are
// kept, so that columns hold their index: "a,,b" gives three fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        // After a trailing comma this equals the line's length, which substr still accepts, giving
        // one last empty field.
        start = comma + 1;
    }
}

// from_chars reads the C locale's form whatever the process's locale is.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole field must be used up: "12x" is refused although from_chars reads the 12. A
    // carriage return left at the end of a line fails the same way.
    return error == std::errc() && end == text.data() + text.size();
}

constexpr int kFieldCount = 27;

}  // namespace

const char* BattleRecord::CsvHeader() {
    return "plan,seed,battle,start_h,world,waves_in_world,wave,result,seconds,coin,spent,purchases,revives,falls,"
           "fell_to,factory_buys,unlocks,chests,videos,gold_spent,gold_earned,gems_spent,gems_earned,gold,gems,bank,"
           "end_h";
}

const char* BattleRecord::ResultName(Result result) {
    switch (result) {
        case Result::WON: return "won";
        case Result::LOST: return "lost";
        case Result::CUT: return "cut";
    }
    return "?";
}

std::string BattleRecord::ToCsv() const {
    // Hours keep four decimals (steps of 0.36 s) and seconds two, so a record read back may differ
    // from the original by that rounding.
    return fmt::format("{},{},{},{:.4f},{},{},{},{},{:.2f},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.4f}",
                       plan, seed, battle, startHours, world, wavesInWorld, wave, ResultName(result), seconds, coin,
                       spent, purchases, revives, falls, fellTo, factoryBuys, unlocks, chests, videos, goldSpent,
                       goldEarned, gemsSpent, gemsEarned, gold, gems, bank, endHours());
}

std::optional<BattleRecord> BattleRecord::FromCsv(std::string_view line) {
    const std::vector<std::string_view> f = SplitFields(line);
    // The fixed indices below rely on this test.
    if (f.size() != kFieldCount) return std::nullopt;
    BattleRecord r;
    r.plan = std::string(f[0]);
    r.falls = std::string(f[13]);
    r.fellTo = std::string(f[14]);
    // The words must match those of ResultName. The header line also has 27 fields and is turned
    // away here, as its eighth one reads "result".
    if (f[7] == "won") r.result = Result::WON;
    else if (f[7] == "lost") r.result = Result::LOST;
    else if (f[7] == "cut") r.result = Result::CUT;
    else return std::nullopt;
    // The last column must be a number but is then dropped, since endHours() works it out from the
    // start and the seconds.
    double endHours = 0.0;
    const bool ok = ParseNumber(f[1], r.seed) && ParseNumber(f[2], r.battle) && ParseNumber(f[3], r.startHours) &&
                    ParseNumber(f[4], r.world) && ParseNumber(f[5], r.wavesInWorld) && ParseNumber(f[6], r.wave) &&
                    ParseNumber(f[8], r.seconds) && ParseNumber(f[9], r.coin) && ParseNumber(f[10], r.spent) &&
                    ParseNumber(f[11], r.purchases) && ParseNumber(f[12], r.revives) &&
                    ParseNumber(f[15], r.factoryBuys) && ParseNumber(f[16], r.unlocks) &&
                    ParseNumber(f[17], r.chests) && ParseNumber(f[18], r.videos) && ParseNumber(f[19], r.goldSpent) &&
                    ParseNumber(f[20], r.goldEarned) && ParseNumber(f[21], r.gemsSpent) &&
                    ParseNumber(f[22], r.gemsEarned) && ParseNumber(f[23], r.gold) && ParseNumber(f[24], r.gems) &&
                    ParseNumber(f[25], r.bank) && ParseNumber(f[26], endHours);
    // The other two text fields may be empty, as in a battle without a fall.
    if (!ok || r.plan.empty()) return std::nullopt;
    return r;
}

}  // namespace lab
