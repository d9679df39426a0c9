/*
 * Writes a battle's record as one CSV line and reads it back, both driven by a single table of
 * columns. Each column holds its name, a function that writes its field and one that reads it, so
 * CsvHeader, ToCsv and FromCsv all walk the same list and cannot fall out of order. Earned adds up
 * the record's income by currency, using the source table that also names the last columns.
 */
#include "lab/BattleRecord.h"

#include <functional>
#include <vector>

#include <fmt/format.h>

#include "lab/Csv.h"

namespace lab {
namespace {

using Write = std::function<std::string(const BattleRecord&)>;
using Read = std::function<bool(BattleRecord&, std::string_view)>;
// The read function returns false when the text does not fit the field, which makes FromCsv give
// up the whole line.
struct Column {
    std::string name;
    Write write;
    Read read;
};

// Takes a pointer to a member, so one template serves every numeric field whatever its type; the
// type decides how the text is parsed.
template <class T>
Column Number(const char* name, T BattleRecord::*field) {
    return {name, [field](const BattleRecord& r) { return fmt::format("{}", r.*field); },
            [field](BattleRecord& r, std::string_view f) { return csv::Parse(f, r.*field); }};
}

// The digits limit only what is written: 1.23456 with 4 digits becomes 1.2346, and that is what a
// later read returns.
Column Fixed(const char* name, double BattleRecord::*field, int digits) {
    return {name, [field, digits](const BattleRecord& r) { return fmt::format("{:.{}f}", r.*field, digits); },
            [field](BattleRecord& r, std::string_view f) { return csv::Parse(f, r.*field); }};
}

Column Text(const char* name, std::string BattleRecord::*field) {
    return {name, [field](const BattleRecord& r) { return r.*field; },
            [field](BattleRecord& r, std::string_view f) {
                r.*field = std::string(f);
                return true;
            }};
}

// An empty field stands for no value, so a missing time differs from a time of 0, written as
// 0.0000.
Column Hours(const char* name, std::optional<double> BattleRecord::*field) {
    return {name, [field](const BattleRecord& r) { return r.*field ? fmt::format("{:.4f}", *(r.*field)) : ""; },
            [field](BattleRecord& r, std::string_view f) {
                // The comma expression clears the field and then yields true, since an empty text
                // is a valid reading here.
                if (f.empty()) return (r.*field = std::nullopt, true);
                double h = 0.0;
                if (!csv::Parse(f, h)) return false;
                r.*field = h;
                return true;
            }};
}

// The table is built at the first call and shared after that. Its order is the order of the fields
// in the file: 29 columns listed by hand, then 14 for the sources, 43 in all. Swapping two columns
// keeps the count, so lines written before the swap would pass the count check and could fill the
// wrong fields.
const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> c = {
            Text("variant", &BattleRecord::variant),
            Text("plan", &BattleRecord::plan),
            Number("seed", &BattleRecord::seed),
            Number("battle", &BattleRecord::battle),
            Fixed("start_h", &BattleRecord::startHours, 4),
            Number("world", &BattleRecord::world),
            Number("waves_in_world", &BattleRecord::wavesInWorld),
            Number("wave", &BattleRecord::wave),
            {"result", [](const BattleRecord& r) { return std::string(BattleRecord::ResultName(r.result)); },
             [](BattleRecord& r, std::string_view f) {
                 // Compares against the names ResultName writes, so a result added to the enum
                 // must be added to this list too, or its rows will not read back.
                 for (auto result : {BattleRecord::Result::WON, BattleRecord::Result::LOST, BattleRecord::Result::CUT})
                     if (f == BattleRecord::ResultName(result)) return (r.result = result, true);
                 return false;
             }},
            Fixed("seconds", &BattleRecord::seconds, 2),
            Number("coin_start", &BattleRecord::coinStart),
            Number("coin", &BattleRecord::coin),
            Number("spent", &BattleRecord::spent),
            Number("purchases", &BattleRecord::purchases),
            Number("revives", &BattleRecord::revives),
            Text("falls", &BattleRecord::falls),
            Text("fell_to", &BattleRecord::fellTo),
            Number("factory_buys", &BattleRecord::factoryBuys),
            Number("unlocks", &BattleRecord::unlocks),
            Number("chests", &BattleRecord::chests),
            Number("videos", &BattleRecord::videos),
            Number("gold_spent", &BattleRecord::goldSpent),
            Number("gems_spent", &BattleRecord::gemsSpent),
            Number("gold", &BattleRecord::gold),
            Number("gems", &BattleRecord::gems),
            Number("bank", &BattleRecord::bank),
            {"end_h", [](const BattleRecord& r) { return fmt::format("{:.4f}", r.endHours()); },
             [](BattleRecord&, std::string_view f) {
                 // The end is calculated by endHours and has no field to fill; the text is only
                 // checked to be a number.
                 double h = 0.0;
                 return csv::Parse(f, h);
             }},
            Hours("best_from_h", &BattleRecord::bestFromHours),
            Hours("best_to_h", &BattleRecord::bestToHours),
        };
        // The source columns take their names from Info, so a new source gets its column here
        // without further changes. The lambdas capture s by value because they outlive the loop.
        for (std::size_t s = 0; s < kSources; ++s)
            c.push_back({Info(SourceAt(s)).column,
                         [s](const BattleRecord& r) { return fmt::format("{}", r.earned[s]); },
                         [s](BattleRecord& r, std::string_view f) { return csv::Parse(f, r.earned[s]); }});
        return c;
    }();
    return columns;
}

}  // namespace

std::string BattleRecord::CsvHeader() {
    std::string header;
    // An empty header marks the first column, which works because the first name is not empty.
    for (const Column& c : Columns()) header += (header.empty() ? "" : ",") + c.name;
    return header;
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
    std::string row;
    // A flag and not a test for an empty row: the first column, variant, may be empty, and its
    // comma must still be written or every later field would move one place to the left.
    bool first = true;
    for (const Column& c : Columns()) {
        if (!first) row += ',';
        first = false;
        row += c.write(*this);
    }
    return row;
}

std::optional<BattleRecord> BattleRecord::FromCsv(std::string_view line) {
    const std::vector<std::string_view> fields = csv::Split(line);
    const std::vector<Column>& columns = Columns();
    // Checked before the loop, which indexes the fields by column.
    if (fields.size() != columns.size()) return std::nullopt;
    BattleRecord r;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].read(r, fields[i])) return std::nullopt;
    // An empty variant is accepted, but a record must name its plan.
    if (r.plan.empty()) return std::nullopt;
    return r;
}

// Goes by the currency in the source table: with 100 from kills, 0 from gifts, 300 from the offer
// and 50 from the bonus, COIN gives 450. Banked coin is a currency of its own and is not counted
// in that.
std::int64_t BattleRecord::Earned(Currency currency) const {
    std::int64_t sum = 0;
    for (std::size_t s = 0; s < kSources; ++s)
        if (Info(SourceAt(s)).currency == currency) sum += earned[s];
    return sum;
}

}  // namespace lab
