#pragma once
// What made an output folder (meta.json): the program, the data and its digest, the plans, the
// seeds and hours, the variants, and the shard. Careers are deterministic, so two folders with
// the same meta (but for the shard) hold parts of one experiment, which `report` merges.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lab {

// One data set the plans are played on: the assets, what is changed in them, what no plan buys.
struct VariantMeta {
    std::string name;                 // "base" for the data as given
    std::string assets;               // the assets folder the edits apply to
    std::string digest;               // of the data played (edits included)
    std::vector<std::string> edits;   // FILE:PATH=VALUE
    std::vector<std::string> without; // rows or tabs no plan buys, or rewards no plan takes
};

struct RunKey {
    std::size_t variant = 0, plan = 0;  // indices into Meta's lists
    std::uint32_t seed = 0;
};

struct Meta {
    std::string version, commit;
    std::string plansFile, plansDigest;
    std::vector<std::string> plans;
    std::uint32_t firstSeed = 1;
    int seeds = 1;
    double hours = 1.0;
    int untilWorld = 0;  // 0: careers play all their hours
    std::vector<VariantMeta> variants;
    int shard = 1, shards = 1;  // this folder holds shard `shard` of `shards`

    // Every career of the experiment, in the order of the files: variant, plan, seed.
    std::vector<RunKey> AllRuns() const;
    // Those of this shard: every shards-th one from the shard-th on.
    std::vector<RunKey> ShardRuns() const;
    // The same experiment, shards aside.
    bool SameExperiment(const Meta& other, std::string& difference) const;

    nlohmann::json ToJson() const;
    // Throws engine::JsonError naming the file and field.
    static Meta FromJson(const nlohmann::json& document, const std::string& source);
};

// A digest of the files of a folder (their relative paths and contents, in order of path; a JSON
// document by its content, without its comments and layout), the assets' own plans folder lab/
// left out: "fnv1a64:" and 16 hex digits.
std::string DigestOfFolder(const std::filesystem::path& folder);
std::string DigestOfFile(const std::filesystem::path& file);
// The commit of the sources the lab was built from, with "+changes" when the work tree differs
// from it; "unknown" outside a git checkout.
std::string SourceCommit();
const char* LabVersion();

}  // namespace lab
