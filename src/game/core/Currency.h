#pragma once
#include <cstdint>

namespace game {

// The game manager's currencies (see DESIGN.md's names): gold, banked coin, the battle's coin,
// gems, the battle's gems, crystals.
enum class Currency : std::int32_t {
    Gold = 0,        // currentGold, saved as "Gold"
    GoldBar = 1,     // currentGoldBar, banked coin, saved as "GoldBar"
    BattleCoin = 2,  // goldInGame, not saved
    Gem = 3,         // currentGem, saved as "Gem"
    BattleGems = 4,  // gemsInGame, not saved
    Crystal = 5,     // currentCrystal, saved as "Crystal"; nothing changes it
};

// Why a currency changed: every change names one, so income and spending can be told apart by
// where they came from.
enum class CurrencySource : std::int32_t {
    StartCoin = 0,        // a battle starts with its world's coin
    Kill = 1,             // the coin drop of a killed enemy
    Gift = 2,             // the gold drop beside a kill's coin
    CoinOffer = 3,        // the battle screen's four-times offer
    ResultBonus = 4,      // the result's bonus for the wave, the kills and the bosses
    ResultClaim = 5,      // the result claimed: the battle's coin and gems paid out
    VideoDouble = 6,      // a claim doubled by a rewarded video (the result's, the chest's)
    IdleClaim = 7,        // the home screen's idle reward
    Chest = 8,            // the lucky chest: its price, and its contents claimed once
    FreeGems = 9,         // the store's free gems
    BoardPurchase = 10,   // an in-battle upgrade on the board
    FactoryPurchase = 11, // a permanent upgrade in the factory
    Unlock = 12,          // an upgrade set unlocked in the factory
    Revive = 13,          // a revive paid with gems
    BattleReset = 14,     // the battle's coin and gems dropped as a battle starts or on the way home
    DeveloperKey = 15,    // the development build's G and Q keys
};

const char* Name(Currency currency);
const char* Name(CurrencySource source);

// A currency that changed: its new value, by how much (after saturation) and why.
struct CurrencyChange {
    Currency currency;
    std::int32_t value;
    std::int64_t change;
    CurrencySource source;
};

}  // namespace game
