#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/records/UpgradeItemData.h"
#include "game/records/UpgradeCategory.h"

namespace game {

// The upgrade catalogue: the configured rows of the four categories, in the order the board
// and the factory list them. Combat, rewards and allies read rows by fixed position, so each
// array must reach the highest position read (see kMinRows).
struct TurretConfig {
    std::vector<UpgradeItemData> ATK;
    std::vector<UpgradeItemData> HP;
    std::vector<UpgradeItemData> COIN;
    std::vector<UpgradeItemData> SATELLITE;

    // Rows each array needs: attack up to DEAD_HIT_CHANCE (18), hit points up to SHIELD_CD (8),
    // resource up to the boss bonus (3), allies up to SATELLITE_STUN_TIME (2).
    static constexpr std::size_t kMinAtkRows = 19;
    static constexpr std::size_t kMinHpRows = 9;
    static constexpr std::size_t kMinCoinRows = 4;
    static constexpr std::size_t kMinSatelliteRows = 3;
    static std::size_t MinRows(UpgradeCategory type);

    // The highest level a saved base level is taken at: the formulas' level sums n (n + 1) / 2
    // are 32-bit integers, and 65535 is the last level whose sum fits. Levels are not capped
    // otherwise (maxValue is a designer's note, not a ceiling).
    static constexpr std::int32_t kMaxLevel = 65535;

    const std::vector<UpgradeItemData>& ArrayOf(UpgradeCategory type) const;
    // The JSON field of a category: "ATK", "HP", "COIN", "SATELLITE".
    static const char* FieldOf(UpgradeCategory type);

    // Reads and checks a document { "ATK": [rows], "HP": [...], "COIN": [...], "SATELLITE": [...] }.
    // Throws engine::JsonError naming `source`, the array, the row and the field.
    static TurretConfig FromJson(const nlohmann::json& document, std::string_view source);
    static TurretConfig LoadFile(const std::filesystem::path& path);
};

}  // namespace game
