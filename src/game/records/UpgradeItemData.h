#pragma once
#include <cstdint>
#include <string>

namespace game {

// One configured upgrade row: its identity and the coefficients of its value and price curves.
// Authored data, read-only at run time.
struct UpgradeItemData {
    std::string nameID;        // text key, saved-settings key of the base level, name in unlock sets
    double startValue = 0.0;   // value at total level 0
    double levelUpBase = 0.0;  // linear value step per level
    double levelUpMulti = 0.0; // quadratic value coefficient
    double maxValue = 0.0;     // the designer's intended ceiling; levels are not capped by it
    std::int32_t lvlupStartCoin = 0;       // battle-coin price at in-battle level 0
    std::int32_t lvlupBaseCoinPrice = 0;
    std::int32_t lvlupMultiCoinPrice = 0;
    std::int32_t lvlupStartGold = 0;       // gold price at base level 0
    std::int32_t lvlupBaseGoldPrice = 0;
    std::int32_t lvlupMultiGoldPrice = 0;
};

}  // namespace game
