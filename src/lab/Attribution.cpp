/*
 * Books a career's income by source and time, and turns income rows and purchases into CSV lines
 * and back. One table ties each source to its column, currency and label; Info looks it up, and
 * the income header is built from it. The Ledger collects amounts in time bins, while IncomeRow
 * and Purchase carry single lines of the files. A line that does not parse comes back as an empty
 * optional.
 */
#include "lab/Attribution.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "lab/Csv.h"

namespace lab {
namespace {

// Must stay in the order of the Source enum, because Info uses the enum's value as the index:
// BANK_RESULT is 4 and finds "bank_result". A missing entry still compiles and leaves null names
// at the end.
constexpr std::array<SourceInfo, kSources> kInfo = {{
    {"coin_kills", Currency::COIN, "kills"},
    {"coin_gifts", Currency::COIN, "gifts"},
    {"coin_offer", Currency::COIN, "four-times offer"},
    {"coin_bonus", Currency::COIN, "battle bonus"},
    {"bank_result", Currency::BANK, "result claim"},
    {"bank_video", Currency::BANK, "result video"},
    {"gold_idle", Currency::GOLD, "idle claim"},
    {"gold_chest", Currency::GOLD, "lucky chest"},
    {"gold_video", Currency::GOLD, "chest video"},
    {"gems_result", Currency::GEMS, "result"},
    {"gems_idle", Currency::GEMS, "idle claim"},
    {"gems_chest", Currency::GEMS, "lucky chest"},
    {"gems_video", Currency::GEMS, "result and chest videos"},
    {"gems_free", Currency::GEMS, "free-gem videos"},
}};

}  // namespace

const char* CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::COIN: return "coin";
        case Currency::BANK: return "bank";
        case Currency::GOLD: return "gold";
        case Currency::GEMS: return "gems";
    }
    return "?";
}

const SourceInfo& Info(Source source) { return kInfo[static_cast<std::size_t>(source)]; }

// Spreads an amount evenly over its span: 90 earned from 200 to 500 s gives bin 0 a third of it,
// 30, and bin 1 the other 60.
void Ledger::Book(Source source, double amount, double from, double to) {
    if (amount == 0.0) return;
    from = std::max(0.0, from);
    // A span that ends before it starts shrinks to the instant it starts at, so the amount is
    // still booked in full.
    to = std::max(from, to);
    const auto s = static_cast<std::size_t>(source);
    auto bin = [&](double at) {
        const auto b = static_cast<std::size_t>(at / kBinSeconds);
        // Bins skipped on the way are filled with zeros, so a bin's index always tells its time.
        if (bins_.size() <= b) bins_.resize(b + 1, std::array<double, kSources>{});
        return b;
    };
    // An instant has no length to divide by. One at exactly 300 s falls in bin 1.
    if (to - from < 1e-9) {
        bins_[bin(from)][s] += amount;
        return;
    }
    // Each bin takes its share of the span.
    for (double at = from; at < to;) {
        // Called anew for each bin, since it may have to grow bins_ before the write below.
        const std::size_t b = bin(at);
        const double end = std::min(to, static_cast<double>(b + 1) * kBinSeconds);
        bins_[b][s] += amount * (end - at) / (to - from);
        at = end;
    }
}

std::string IncomeRow::CsvHeader() {
    std::string h = "variant,plan,seed,bin,start_h";
    for (const SourceInfo& i : kInfo) h += std::string(",") + i.column;
    return h;
}

std::string IncomeRow::ToCsv() const {
    // The start is worked out from the bin: bin 3 starts at 900 s, written as 0.2500 hours.
    std::string row = fmt::format("{},{},{},{},{:.4f}", variant, plan, seed, bin, bin * Ledger::kBinSeconds / 3600.0);
    for (double a : amounts) row += fmt::format(",{:.2f}", a);
    return row;
}

std::optional<IncomeRow> IncomeRow::FromCsv(std::string_view line) {
    const auto f = csv::Split(line);
    // Five leading fields and one for each source, 19 in all.
    if (f.size() != 5 + kSources) return std::nullopt;
    IncomeRow r;
    r.variant = std::string(f[0]);
    r.plan = std::string(f[1]);
    // Parsed only to check the field; the row keeps the bin, from which ToCsv works the start out
    // again.
    double start = 0.0;
    if (r.plan.empty() || !csv::Parse(f[2], r.seed) || !csv::Parse(f[3], r.bin) || !csv::Parse(f[4], start))
        return std::nullopt;
    for (std::size_t i = 0; i < kSources; ++i)
        if (!csv::Parse(f[5 + i], r.amounts[i])) return std::nullopt;
    return r;
}

const char* Purchase::WhereName(Where where) {
    switch (where) {
        case Where::BOARD: return "board";
        case Where::FACTORY: return "factory";
        case Where::UNLOCK: return "unlock";
    }
    return "?";
}

// The order here, in ToCsv and in the field numbers of FromCsv must be changed together.
std::string Purchase::CsvHeader() { return "variant,plan,seed,battle,time_h,where,item,level,price,currency"; }

std::string Purchase::ToCsv() const {
    return fmt::format("{},{},{},{},{:.4f},{},{},{},{},{}", variant, plan, seed, battle, hours, WhereName(where), item,
                       level, price, CurrencyName(currency));
}

std::optional<Purchase> Purchase::FromCsv(std::string_view line) {
    const auto f = csv::Split(line);
    if (f.size() != 10) return std::nullopt;
    Purchase p;
    p.variant = std::string(f[0]);
    p.plan = std::string(f[1]);
    p.item = std::string(f[6]);
    // These words must match those WhereName writes.
    if (f[5] == "board") p.where = Where::BOARD;
    else if (f[5] == "factory") p.where = Where::FACTORY;
    else if (f[5] == "unlock") p.where = Where::UNLOCK;
    else return std::nullopt;
    // Only battle coin and gold are accepted as a price's currency; a row with "bank" or "gems" is
    // refused.
    if (f[9] == "coin") p.currency = Currency::COIN;
    else if (f[9] == "gold") p.currency = Currency::GOLD;
    else return std::nullopt;
    if (p.plan.empty() || !csv::Parse(f[2], p.seed) || !csv::Parse(f[3], p.battle) || !csv::Parse(f[4], p.hours) ||
        !csv::Parse(f[7], p.level) || !csv::Parse(f[8], p.price))
        return std::nullopt;
    return p;
}

}  // namespace lab
