/*
 * Saves an experiment's careers as three CSV tables plus meta.json, loads such a folder back, and
 * joins the shards of one experiment into a single result. Variant name, plan name and seed
 * identify a career throughout, both in the CSV rows and in the maps that look runs up. meta.json
 * decides which careers exist, and the tables only fill them, so reading starts with it. Merging
 * works on parts already in memory and checks that they fit together before it copies any run.
 * Problems found in the files or among the shards are thrown as LabFailure.
 */
#include "lab/Results.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/JsonError.h"

namespace lab {
namespace {

namespace fs = std::filesystem;

using Key = std::tuple<std::string, std::string, std::uint32_t>;  // variant, plan, seed

// Turns the indices of a RunKey into names, because the CSV rows carry names. The indices must
// come from the same meta.
Key KeyOf(const Meta& meta, const RunKey& k) { return {meta.variants[k.variant].name, meta.plans[k.plan], k.seed}; }

std::vector<std::string> Lines(const fs::path& file) {
    auto text = engine::File::ReadAllText(file);
    if (!text) throw LabFailure("cannot read " + file.string() + ": " + text.Error());
    std::vector<std::string> lines;
    std::istringstream in(text.Value());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Reads the rows of `file` into the runs they belong to.
template <class Row, class Add>
void ReadRows(const fs::path& file, const std::string& header, std::map<Key, Run*>& runs, Add add) {
    const std::vector<std::string> lines = Lines(file);
    // The header must match exactly, so an empty file is refused, while a header with no rows
    // below it is accepted and adds nothing.
    if (lines.empty() || lines.front() != header)
        throw LabFailure(file.string() + ": line 1: expected the header \"" + header + "\"");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto row = Row::FromCsv(lines[i]);
        if (!row) throw LabFailure(fmt::format("{}: line {}: not a row the lab wrote", file.string(), i + 1));
        // A row never creates a run: its career must already be in the map built from meta.json.
        const auto it = runs.find({row->variant, row->plan, row->seed});
        if (it == runs.end())
            throw LabFailure(fmt::format("{}: line {}: {} seed {} of {} is no career of this folder's meta.json",
                                         file.string(), i + 1, row->plan, row->seed, row->variant));
        add(*it->second, *row);
    }
}

}  // namespace

void WriteText(const fs::path& file, const std::string& text) {
    if (!engine::File::WriteAllText(file, text).Ok()) throw LabFailure("cannot write " + file.string());
}

void WriteResults(const fs::path& dir, const Results& results) {
    std::string runs = BattleRecord::CsvHeader() + "\n", purchases = Purchase::CsvHeader() + "\n",
                income = IncomeRow::CsvHeader() + "\n";
    for (const Run& r : results.runs) {
        for (const BattleRecord& b : r.battles) runs += b.ToCsv() + "\n";
        for (const Purchase& p : r.purchases) purchases += p.ToCsv() + "\n";
        for (const IncomeRow& row : r.income) income += row.ToCsv() + "\n";
    }
    // Each write throws on failure, so meta.json, written last, is not touched unless all three
    // tables were written.
    WriteText(dir / kRunsFile, runs);
    WriteText(dir / kPurchasesFile, purchases);
    WriteText(dir / kIncomeFile, income);
    WriteText(dir / kMetaFile, results.meta.ToJson().dump(2) + "\n");
}

Results ReadResults(const fs::path& dir) {
    Results results;
    try {
        results.meta = Meta::FromJson(engine::Json::ParseFile(dir / kMetaFile), (dir / kMetaFile).string());
    } catch (const engine::JsonError& e) {
        throw LabFailure(std::string(e.what()) + " (is " + dir.string() + " an output folder of the lab?)");
    }
    const Meta& meta = results.meta;
    std::map<Key, Run*> byKey;
    const std::vector<RunKey> keys = meta.ShardRuns();
    // Sized once, before the loop takes addresses: byKey points into this vector, and growing it
    // later would leave those pointers dangling.
    results.runs.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Run& r = results.runs[i];
        // Every career of the shard gets its run here, so one without any rows still comes back,
        // with empty lists.
        std::tie(r.variant, r.plan, r.seed) = KeyOf(meta, keys[i]);
        r.hours = meta.hours;
        r.untilWorld = meta.untilWorld;
        byKey[KeyOf(meta, keys[i])] = &r;
    }
    // Rows are appended in file order, so each run keeps the order in which its rows were written.
    ReadRows<BattleRecord>(dir / kRunsFile, BattleRecord::CsvHeader(), byKey,
                           [](Run& r, const BattleRecord& b) { r.battles.push_back(b); });
    ReadRows<Purchase>(dir / kPurchasesFile, Purchase::CsvHeader(), byKey,
                       [](Run& r, const Purchase& p) { r.purchases.push_back(p); });
    ReadRows<IncomeRow>(dir / kIncomeFile, IncomeRow::CsvHeader(), byKey,
                        [](Run& r, const IncomeRow& row) { r.income.push_back(row); });
    return results;
}

// dirs runs parallel to parts, dirs[i] being the folder of parts[i], and serves only the messages.
Results MergeShards(const std::vector<Results>& parts, const std::vector<fs::path>& dirs) {
    if (parts.empty()) throw LabFailure("no output folder to merge");
    Results merged;
    merged.meta = parts.front().meta;
    // Taken before the next line overwrites it, since the merged result counts as shard 1 of 1.
    const int shards = merged.meta.shards;
    merged.meta.shard = merged.meta.shards = 1;
    std::map<int, std::size_t> seen;  // shard -> part
    std::map<Key, const Run*> runs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Meta& m = parts[i].meta;
        std::string difference;
        if (!parts.front().meta.SameExperiment(m, difference))
            throw LabFailure(fmt::format("{} is not of the experiment of {}: {}", dirs[i].string(), dirs[0].string(),
                                         difference));
        if (m.shards != shards)
            throw LabFailure(fmt::format("{} is shard {} of {}, {} one of {}", dirs[i].string(), m.shard, m.shards,
                                         dirs[0].string(), shards));
        if (const auto it = seen.find(m.shard); it != seen.end())
            throw LabFailure(fmt::format("{} and {} are both shard {}", dirs[it->second].string(), dirs[i].string(),
                                         m.shard));
        seen[m.shard] = i;
        // Only pointers are kept, so parts must stay unchanged until the runs are copied at the
        // end.
        for (const Run& r : parts[i].runs) runs[{r.variant, r.plan, r.seed}] = &r;
    }
    std::string missing;
    // With 3 shards and only parts 1 and 3 given, the message ends in "2/3".
    for (int k = 1; k <= shards; ++k)
        if (!seen.count(k)) missing += (missing.empty() ? "" : ", ") + fmt::format("{}/{}", k, shards);
    if (!missing.empty()) throw LabFailure("shards missing: " + missing);
    // Following AllRuns makes the order of the merged runs independent of the order in which the
    // parts were given.
    for (const RunKey& k : merged.meta.AllRuns()) merged.runs.push_back(*runs.at(KeyOf(merged.meta, k)));
    return merged;
}

}  // namespace lab
