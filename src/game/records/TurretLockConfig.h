#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/records/ItemLock.h"
#include "game/records/UpgradeCategory.h"

namespace game {

struct TurretConfig;

// The unlock sets of the four categories, in the order they are bought. Set 0 of each list is
// open from a fresh start; an unlock level L opens sets 0..L.
struct TurretLockConfig {
    std::vector<ItemLock> ATK;
    std::vector<ItemLock> DEFENSE;
    std::vector<ItemLock> RESOURCE;
    std::vector<ItemLock> ALLIES;

    const std::vector<ItemLock>& ListOf(UpgradeCategory type) const;
    // The JSON field of a category: "ATK", "DEFENSE", "RESOURCE", "ALLIES".
    static const char* FieldOf(UpgradeCategory type);

    // Reads and checks { "ATK": [{ "attSet": [names], "unlockPrice": n }, ...], "DEFENSE": ...,
    // "RESOURCE": ..., "ALLIES": ... } against the catalogue: every list has a set, every set
    // after the first has a lead name (its offer texts come from it), and every name is the
    // nameID of a row of the same category. Throws engine::JsonError naming `source`, the list,
    // the row and the field.
    static TurretLockConfig FromJson(const nlohmann::json& document, std::string_view source,
                                     const TurretConfig& catalogue);
    static TurretLockConfig LoadFile(const std::filesystem::path& path, const TurretConfig& catalogue);
};

}  // namespace game
