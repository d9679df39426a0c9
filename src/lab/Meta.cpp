/*
 * Describes one experiment so that its output folders can be recognised and merged. A Meta is
 * written with ToJson and read back with FromJson, and SameExperiment compares two of them through
 * that same JSON. AllRuns fixes the order of the careers and ShardRuns deals them out by position,
 * so shards agree on who plays what only while that order stays put. The digest functions feed
 * file names and contents through one running hash, and SourceCommit asks git which sources are in
 * use.
 */
#include "lab/Meta.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonError.h"
#include "engine/io/JsonReader.h"

#ifndef TD_LAB_VERSION
#define TD_LAB_VERSION "unknown"
#endif

namespace lab {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A running 64-bit FNV-1a hash. Each Add continues from the last one, so the order of calls is
// part of the result.
struct Fnv {
    std::uint64_t hash = 14695981039346656037ull;
    void Add(const char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // Plain char may be signed; without the cast a byte of 0x80 or more would be
            // sign-extended and flip the upper bits too, giving other digests on other platforms.
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
    }
    // "ab" then "c" feeds ab\0c\0 while "a" then "bc" feeds a\0bc\0, so the two differ.
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }  // the terminator keeps fields apart
    void AddFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses round the first argument keep this from being parsed as the
        // declaration of a function.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A JSON document by what it holds: its comments and layout change nothing that is played.
        if (file.extension() == ".json") {
            try {
                // The hash is touched only after parsing and dumping have succeeded, so a document
                // that fails to parse leaves nothing behind before its raw text is added below.
                Add(engine::Json::Parse(content, file.string()).dump());
                return;
            } catch (const engine::JsonError&) {
                // as it stands, then: the game will say what is wrong with it
            }
        }
        Add(content);
    }
    std::string Text() const { return fmt::format("fnv1a64:{:016x}", hash); }
};

// Returns what the command prints, without trailing line breaks. A command that cannot be started
// or exits with a status other than 0 gives an empty string.
std::string Run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        // Not a limit on line length: fgets hands over a longer line in pieces, which are joined
        // again.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        if (pclose(p) != 0) return "";
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// The seed turns fastest and the variant slowest. With 3 plans and 4 seeds, index 5 is variant 0,
// plan 1, seed firstSeed + 1.
std::vector<RunKey> Meta::AllRuns() const {
    std::vector<RunKey> keys;
    for (std::size_t v = 0; v < variants.size(); ++v)
        for (std::size_t p = 0; p < plans.size(); ++p)
            for (int s = 0; s < seeds; ++s) keys.push_back({v, p, firstSeed + static_cast<std::uint32_t>(s)});
    return keys;
}

// Shards count from 1 and take turns through AllRuns: shard 2 of 3 over 8 careers gets indices 1,
// 4 and 7. No career falls to two shards, and a shard beyond the number of careers gets an empty
// list.
std::vector<RunKey> Meta::ShardRuns() const {
    const std::vector<RunKey> all = AllRuns();
    std::vector<RunKey> mine;
    // Needs shards of at least 1, or the index would never advance; FromJson refuses such a
    // document.
    for (std::size_t i = static_cast<std::size_t>(shard - 1); i < all.size(); i += static_cast<std::size_t>(shards))
        mine.push_back(all[i]);
    return mine;
}

// Version and commit count as well, so folders played by different builds are different
// experiments. `difference` is written only when the result is false.
bool Meta::SameExperiment(const Meta& other, std::string& difference) const {
    // Where the files lay on the machine that played them does not matter; their digests do.
    auto comparable = [](json j) {
        // `j` is a copy, so these erasures leave the Meta objects as they are.
        j.erase("shard");
        j["plans"].erase("file");
        for (json& v : j["variants"]) v.erase("assets");
        return j;
    };
    const json a = comparable(ToJson()), b = comparable(other.ToJson());
    for (const auto& item : a.items())
        if (!b.contains(item.key()) || b[item.key()] != item.value()) {
            // Stops at the first field that differs, for example "hours: 4.0 against 8.0".
            difference = item.key() + ": " + item.value().dump() + " against " +
                         (b.contains(item.key()) ? b[item.key()].dump() : "nothing");
            return false;
        }
    return true;
}

// The field names must match those FromJson requires. A field added here also takes part in
// SameExperiment.
json Meta::ToJson() const {
    // Starts as an array so that an empty list is written as [] and not as null.
    json variantsJson = json::array();
    for (const VariantMeta& v : variants)
        variantsJson.push_back(
            {{"name", v.name}, {"assets", v.assets}, {"digest", v.digest}, {"edits", v.edits}, {"without", v.without}});
    json j = {{"program", "turret-defence-lab"},
              {"version", version},
              {"commit", commit},
              {"plans", {{"file", plansFile}, {"digest", plansDigest}, {"names", plans}}},
              {"seeds", {{"first", firstSeed}, {"count", seeds}}},
              {"hours", hours},
              {"untilWorld", untilWorld},
              {"variants", variantsJson}};
    j["shard"] = {{"index", shard}, {"count", shards}};
    return j;
}

// Reads the fields first and checks their ranges at the end. `root` carries the source and the
// path of the field into the messages.
Meta Meta::FromJson(const json& document, const std::string& source) {
    using engine::JsonReader;
    const engine::JsonContext root(source);
    Meta m;
    m.version = JsonReader::RequireString(document, "version", root);
    m.commit = JsonReader::RequireString(document, "commit", root);
    const json& plans = JsonReader::RequireObject(document, "plans", root);
    m.plansFile = JsonReader::RequireString(plans, "file", root.Field("plans"));
    m.plansDigest = JsonReader::RequireString(plans, "digest", root.Field("plans"));
    JsonReader::ForEachRow(JsonReader::RequireArray(plans, "names", root.Field("plans")),
                           root.Field("plans").Field("names"), [&](const json& n, const engine::JsonContext& at) {
                               m.plans.push_back(JsonReader::AsString(n, at));
                           });
    const json& seeds = JsonReader::RequireObject(document, "seeds", root);
    // Read as a double because a seed above 2147483647 does not fit a 32-bit int, while a double
    // holds every 32-bit whole number exactly.
    m.firstSeed = static_cast<std::uint32_t>(JsonReader::RequireDouble(seeds, "first", root.Field("seeds")));
    m.seeds = JsonReader::RequireInt(seeds, "count", root.Field("seeds"));
    m.hours = JsonReader::RequireDouble(document, "hours", root);
    m.untilWorld = JsonReader::RequireInt(document, "untilWorld", root);
    JsonReader::ForEachRow(JsonReader::RequireArray(document, "variants", root), root.Field("variants"),
                           [&](const json& v, const engine::JsonContext& at) {
                               VariantMeta vm;
                               vm.name = JsonReader::RequireString(v, "name", at);
                               vm.assets = JsonReader::RequireString(v, "assets", at);
                               vm.digest = JsonReader::RequireString(v, "digest", at);
                               // Both lists have the same form; the name decides which member
                               // receives the entries.
                               for (const char* list : {"edits", "without"})
                                   JsonReader::ForEachRow(JsonReader::RequireArray(v, list, at), at.Field(list),
                                                          [&](const json& e, const engine::JsonContext& eat) {
                                                              (std::string(list) == "edits" ? vm.edits : vm.without)
                                                                  .push_back(JsonReader::AsString(e, eat));
                                                          });
                               m.variants.push_back(std::move(vm));
                           });
    const json& shard = JsonReader::RequireObject(document, "shard", root);
    m.shard = JsonReader::RequireInt(shard, "index", root.Field("shard"));
    m.shards = JsonReader::RequireInt(shard, "count", root.Field("shard"));
    // AllRuns and ShardRuns count on these ranges: index 4 of 3 shards, for instance, is refused
    // here.
    if (m.seeds < 1) root.Field("seeds").Field("count").Fail("must be at least 1");
    if (m.shards < 1 || m.shard < 1 || m.shard > m.shards) root.Field("shard").Fail("index must be from 1 to count");
    if (m.plans.empty() || m.variants.empty()) root.Fail("names no plan or no variant");
    return m;
}

// Directory iteration has no set order, so the paths are collected and sorted before anything is
// hashed.
std::string DigestOfFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path relative = it->path().lexically_relative(folder);
        // Only the first part of the path is compared: lab/plans.json is left out, but a folder
        // named lab further down still counts.
        if (relative.begin() != relative.end() && *relative.begin() == "lab") {
            // Without this the walk would go on into the folder.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const fs::path& f : files) {
        // Hashing the name before the contents makes a renamed file change the digest;
        // generic_string writes forward slashes on every platform.
        fnv.Add(f.generic_string());
        fnv.AddFile(folder / f);
    }
    return fnv.Text();
}

// The name is not hashed, so a copy with the same extension has the same digest wherever it lies.
std::string DigestOfFile(const fs::path& file) {
    Fnv fnv;
    fnv.AddFile(file);
    return fnv.Text();
}

std::string SourceCommit() {
    // Fixed commands on the lab's own source folder: nothing from outside goes into them.
    const std::string git = fmt::format("git -C '{}' ", TD_SOURCE_DIR);
    const std::string commit = Run(git + "rev-parse --short=12 HEAD 2>/dev/null");
    if (commit.empty()) return "unknown";
    // Porcelain status prints a line per changed file and nothing for an unchanged tree, so any
    // output means changes. Files git does not track are not counted.
    const std::string changes = Run(git + "status --porcelain --untracked-files=no 2>/dev/null");
    return changes.empty() ? commit : commit + "+changes";
}

const char* LabVersion() { return TD_LAB_VERSION; }

}  // namespace lab
