#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/core/Currency.h"
#include "game/records/UpgradeCategory.h"

namespace game {

class GameManager;

// The game manager's wallet and saved progress: the first-run defaults, loading at start-up, the
// save points, and the one way a currency changes. The amounts themselves are the game manager's
// fields (currentGold, goldInGame, ...), which everything reads; only the wallet writes them.
//
// Every change of a currency goes through Change (or Set): it saturates within the int32 range,
// writes a saved currency through to the store (once this run has loaded the saved progress) and
// raises the game manager's currencyChanged signal with its source. An action that changes
// several saved values (a claim, an unlock, a purchase) is one operation whose writes all go
// through the store's current writer, so one transaction scope at its top commits them together.
class Wallet {
public:
    // The revives a first run starts with, and the most the refill gives back.
    static constexpr std::int32_t kMaxRevives = 5;
    static constexpr std::int32_t kFirstRunGold = 200;

    explicit Wallet(GameManager& gm) : gm_(gm) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    void GetFirstData();
    void LoadData();
    void SaveAllData();
    void SaveCurrency();
    // Gold arrives one second of game time after the call (the coins fly meanwhile). Until it
    // lands, the gold on its way is saved under "GoldOnItsWay" with the caller's other writes;
    // the next start pays what a quit or crash kept from landing.
    void MoreGold(std::int32_t moreGold, CurrencySource source);
    void MoreGems(std::int32_t moreGems, CurrencySource source);
    void SubGold(std::int32_t subGold, CurrencySource source);
    void MoreGoldBar(std::int32_t moreGoldBar, CurrencySource source);
    void SubGoldBar(std::int32_t subGoldBar, CurrencySource source);
    void SubGem(std::int32_t subGem, CurrencySource source);

    // The one way a currency changes: by `change`, within the int32 range.
    void Change(Currency currency, std::int64_t change, CurrencySource source);
    // The same, to `value` (a battle's start coin, the battle's earnings dropped).
    void Set(Currency currency, std::int32_t value, CurrencySource source);
    std::int32_t Balance(Currency currency) const;

    // Saved progress besides the currencies, written through under its key.
    // The revives left, within 0 and kMaxRevives ("RemainRetrive").
    void SetRevives(std::int32_t revives);
    // The unlock level of a category's sets ("TurretUnlock...Level").
    std::int32_t UnlockLevel(UpgradeCategory category) const;
    void SetUnlockLevel(UpgradeCategory category, std::int32_t level);

    // The application is going away or into the background: gold still on its way counts now,
    // so the save that follows holds it.
    void CreditGoldInFlight();
    // Whether a save point may write: only values this run has loaded (or play has set since) are
    // saved, never the zeros of a launch that ended before its first frame.
    bool ProgressLoaded(std::string_view what) const;

private:
    // Gold that MoreGold has announced but not yet credited.
    struct GoldInFlight {
        std::uint64_t id;
        std::int32_t amount;
        CurrencySource source;
    };

    std::int32_t& Field(Currency currency);
    std::int32_t& UnlockField(UpgradeCategory category);
    void CompleteGoldInFlight(std::uint64_t id);
    // "GoldOnItsWay" holds the sum of the gold in flight (no key when none is).
    void SaveGoldOnItsWay();
    // LoadData: gold a claim paid that had not landed when the last run ended lands now.
    void LandGoldLeftOnItsWay();

    GameManager& gm_;
    std::vector<GoldInFlight> goldInFlight_;
    std::uint64_t nextGoldId_ = 1;
    bool progressLoaded_ = false;  // LoadData has run
};

}  // namespace game
