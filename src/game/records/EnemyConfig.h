#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

enum class AttackType : std::int32_t {
    MELEE = 0,
    RANGE = 1,
};

// One enemy type: its figures at wave 0. Enemy templates name their type by its position in
// EnemyConfig::enemyList.
struct Enemy {
    std::string enemyName;
    AttackType atkType = AttackType::MELEE;  // informative: the template's own type decides
    float atk = 0.f;
    float hp = 0.f;           // also the base of the turret's life leak
    float moveSpeed = 0.f;    // one unit is 0.05 world units a second
    float atkSpeed = 0.f;     // attacks a second
    float atkRange = 0.f;     // reach of a ranged enemy in range units (1.35 / 25 world units)
    std::int32_t baseKillCoin = 0;
    std::int32_t killGold = 0;
    float killGoldRate = 0.f;
};

// The enemy types of the battle scene.
struct EnemyConfig {
    std::vector<Enemy> enemyList;

    // Reads and checks a document { "enemyList": [ { "enemyName": ..., "atkType": "MELEE", ... } ] }.
    // Throws engine::JsonError naming `source`, the row and the field of the first fault.
    static EnemyConfig FromJson(const nlohmann::json& document, std::string_view source);
    static EnemyConfig LoadFile(const std::filesystem::path& path);
};

}  // namespace game
