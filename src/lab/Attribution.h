#pragma once
// Where the money of a career came from and where it went: the sources of every currency, the
// purchases one by one, and the income over play time, booked where it was earned.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

enum class Currency { COIN, BANK, GOLD, GEMS };
const char* CurrencyName(Currency currency);

// Every way the game pays. Battle coin: the drops of kills and of gifts (the game pays gifts no
// coin today, every drop passes 0), the four-times offer, the bonus the result adds. Banked coin:
// the result's claim and the second share its video doubles. Gold and gems: the result (gems
// only), the idle claim, the lucky chest, the videos that double the result and the chest, and
// the store's free-gem video.
enum class Source : int {
    COIN_KILLS, COIN_GIFTS, COIN_OFFER, COIN_BONUS,
    BANK_RESULT, BANK_VIDEO,
    GOLD_IDLE, GOLD_CHEST, GOLD_VIDEO,
    GEMS_RESULT, GEMS_IDLE, GEMS_CHEST, GEMS_VIDEO, GEMS_FREE,
};
inline constexpr std::size_t kSources = 14;

struct SourceInfo {
    const char* column;  // in runs.csv and income.csv
    Currency currency;
    const char* label;   // in the report
};
const SourceInfo& Info(Source source);
inline Source SourceAt(std::size_t i) { return static_cast<Source>(i); }

using Amounts = std::array<std::int64_t, kSources>;

// The income of one career over play time, in bins of kBinSeconds. An amount earned over a span
// (the idle bar's fill, a battle's gems) is spread over it; an amount earned at once is booked in
// its bin.
class Ledger {
public:
    static constexpr double kBinSeconds = 300.0;

    void Book(Source source, double amount, double fromSeconds, double toSeconds);
    const std::vector<std::array<double, kSources>>& bins() const { return bins_; }

private:
    std::vector<std::array<double, kSources>> bins_;
};

// One bin of income.csv.
struct IncomeRow {
    std::string variant, plan;
    std::uint32_t seed = 0;
    int bin = 0;  // from 0: play time from bin * kBinSeconds
    std::array<double, kSources> amounts{};

    static std::string CsvHeader();
    std::string ToCsv() const;
    static std::optional<IncomeRow> FromCsv(std::string_view line);
};

// One purchase: a row of purchases.csv.
struct Purchase {
    enum class Where { BOARD, FACTORY, UNLOCK };

    std::string variant, plan;
    std::uint32_t seed = 0;
    int battle = 0;         // the battle it was bought in, or (factory) the battle after the visit
    double hours = 0.0;     // play time
    Where where = Where::BOARD;
    std::string item;       // the row's nameID, or the unlocked tab's set: "ATK set 2"
    int level = 0;          // the row's level after it (in-battle or base), or the set's index
    std::int32_t price = 0;
    Currency currency = Currency::COIN;

    static const char* WhereName(Where where);
    static std::string CsvHeader();
    std::string ToCsv() const;
    static std::optional<Purchase> FromCsv(std::string_view line);
};

}  // namespace lab
