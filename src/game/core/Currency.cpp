/*
 * Maps each currency and each reason for a change to a fixed text name. The results are string
 * literals, so they stay valid for the whole run and no caller frees them.
 */
#include "game/core/Currency.h"

namespace game {

const char* Name(Currency currency) {
    // With no default case, compilers that check enum switches can warn when a new enumerator has
    // no name here.
    switch (currency) {
        case Currency::Gold: return "gold";
        case Currency::GoldBar: return "goldBar";
        case Currency::BattleCoin: return "battleCoin";
        case Currency::Gem: return "gem";
        case Currency::BattleGems: return "battleGems";
        case Currency::Crystal: return "crystal";
    }
    return "?";
}

const char* Name(CurrencySource source) {
    switch (source) {
        case CurrencySource::StartCoin: return "startCoin";
        case CurrencySource::Kill: return "kill";
        case CurrencySource::Gift: return "gift";
        case CurrencySource::CoinOffer: return "coinOffer";
        case CurrencySource::ResultBonus: return "resultBonus";
        case CurrencySource::ResultClaim: return "resultClaim";
        case CurrencySource::VideoDouble: return "videoDouble";
        case CurrencySource::IdleClaim: return "idleClaim";
        case CurrencySource::Chest: return "chest";
        case CurrencySource::FreeGems: return "freeGems";
        case CurrencySource::BoardPurchase: return "boardPurchase";
        case CurrencySource::FactoryPurchase: return "factoryPurchase";
        case CurrencySource::Unlock: return "unlock";
        case CurrencySource::Revive: return "revive";
        case CurrencySource::BattleReset: return "battleReset";
        case CurrencySource::DeveloperKey: return "developerKey";
    }
    // Reached just by a value outside the enumerators, such as one cast from an integer; the
    // result is never null.
    return "?";
}

}  // namespace game
