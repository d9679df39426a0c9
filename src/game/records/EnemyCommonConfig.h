#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

// How enemies grow from wave to wave (w counts from 0 for the first wave):
// attack atk × (1 + waveUpAtk × w), hit points hp × (1 + waveUpHP × w), and kill coin
// + waveUpCoin for every waveCountForUpCoin waves (0: never).
struct EnemyCommonConfig {
    float waveUpAtk = 0.f;
    float waveUpHP = 0.f;
    std::int32_t waveCountForUpCoin = 0;
    std::int32_t waveUpCoin = 0;

    // Reads and checks a document { "waveUpAtk": ..., "waveUpHP": ..., "waveCountForUpCoin": ...,
    // "waveUpCoin": ... }. Throws engine::JsonError naming `source` and the field of the fault.
    static EnemyCommonConfig FromJson(const nlohmann::json& document, std::string_view source);
    static EnemyCommonConfig LoadFile(const std::filesystem::path& path);
};

}  // namespace game
