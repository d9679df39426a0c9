// Every change of a currency is announced once, with its new value, the change and where it came
// from, so that income and spending can be told apart by source (the balance lab listens): each
// player's action below announces exactly the changes it makes, in the order it makes them, and
// the changes add up to what the wallet holds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

// Holds only what must match in order: currency and source. The amounts are checked apart, as
// sums, so a row need not know what a bonus or a reward is worth.
struct Announced {
    Currency currency;
    CurrencySource source;
    bool operator==(const Announced&) const = default;
};
// Lets a failed comparison print names instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Announced& a) {
    return out << Name(a.currency) << " from " << Name(a.source);
}

class CurrencyChangeTest : public testing::ViewsFixture {
protected:
    // Connects to the current game manager's signal. Each launch builds a new manager, so every
    // case has to connect again after Launch.
    void Listen() {
        gm->signals.currencyChanged.Connect([this](const CurrencyChange& c) { heard.push_back(c); });
    }
    void Battle() {
        Ui().homeView->GoBattle();
        Settle();
    }
    // Sets the revives first, because they decide what the fall opens: the result with 0, the
    // revive offer with 1. Ten times the maximum health makes one hit enough.
    void Fall(int revives) {
        gm->remainRetrive = revives;
        gm->turretController->Damage(gm->turretController->HPMax * 10.f);
        Seconds(1.2);  // the revive offer or the result opens
    }
    void Store(int gems) {
        gm->currentGem = gems;
        Ui().homeTab->ChooseStore();
        Settle();
    }
    std::int32_t BalanceOf(Currency c) const { return gm->wallet.Balance(c); }

    std::vector<CurrencyChange> heard;
};

TEST_F(CurrencyChangeTest, EachActionAnnouncesTheChangesItMakesWithTheirSource) {
    using C = Currency;
    using S = CurrencySource;
    // The before step runs unheard and brings the game to the point where act can be done; only
    // what act announces is compared.
    struct Case {
        const char* action;
        std::function<void()> before;
        std::function<void()> act;
        std::vector<Announced> expected;
        std::map<C, std::int64_t> changes = {};  // exact changes where the rules fix them
    };
    const std::vector<Case> cases = {
        {"a battle starts", [] {}, [this] { Battle(); },
         {{C::BattleCoin, S::BattleReset}, {C::BattleGems, S::BattleReset}, {C::BattleCoin, S::StartCoin}}},
        {"a kill's coin drops", [this] { Battle(); },
         [this] {
             gm->StartCoroutine(gm->GenGiftIE(12, 0, {0.f, 1.f, 0.f}));
             Seconds(0.5);
         },
         {{C::BattleCoin, S::Kill}}, {{C::BattleCoin, 12}}},
        {"the four-times offer pays", [this] { Battle(); }, [this] { gm->MoreX4Coin(); },
         {{C::BattleCoin, S::CoinOffer}}},
        {"a row of the board is bought",
         [this] {
             Battle();
             // Set once the battle is running, since a start resets the battle coin.
             gm->goldInGame = 1000;
         },
         [this] { Ui().gameView->mainBoard->VisibleRows(UpgradeCategory::ATK).at(0)->ProcessUpgradeItem(); },
         {{C::BattleCoin, S::BoardPurchase}}},
        {"a row of the factory is bought", [this] { gm->currentGold = 100000; },
         [this] { Ui().factoryView->VisibleRows(UpgradeCategory::ATK).at(0)->ProcessUpgradeItem(); },
         {{C::Gold, S::FactoryPurchase}}},
        {"a set is unlocked", [this] { gm->currentGold = 100000; },
         [this] { Ui().factoryView->UnlockAtk(); }, {{C::Gold, S::Unlock}}},
        {"the turret falls with no revive left: the result adds its bonus", [this] { Battle(); },
         [this] { Fall(0); }, {{C::BattleCoin, S::ResultBonus}, {C::BattleGems, S::ResultBonus}}},
        {"the result is claimed, and home drops the battle's earnings",
         [this] {
             Battle();
             Fall(0);
         },
         [this] { Ui().resultView->Claim(); },
         {{C::GoldBar, S::ResultClaim}, {C::Gem, S::ResultClaim}, {C::BattleCoin, S::BattleReset},
          {C::BattleGems, S::BattleReset}}},
        {"the result is claimed twice over after a video",
         [this] {
             Battle();
             Fall(0);
         },
         [this] {
             Ui().resultView->ClaimX2();
             // The callback is called by hand at the point where the video would end. The claim
             // then carries VideoDouble alone and no ResultClaim.
             Ui().resultView->ClaimX2CB();
         },
         {{C::GoldBar, S::VideoDouble}, {C::Gem, S::VideoDouble}, {C::BattleCoin, S::BattleReset},
          {C::BattleGems, S::BattleReset}}},
        {"a revive is paid with gems",
         [this] {
             Battle();
             // The offer opens with 10 gems in hand and one revive left; paying takes 5, which the
             // exact change of -5 pins.
             gm->currentGem = 10;
             Fall(1);
         },
         [this] { Ui().retriveView->RetriveByGems(); }, {{C::Gem, S::Revive}}, {{C::Gem, -5}}},
        {"the idle reward is claimed: the gems at once, the gold a second later",
         [this] { Seconds(400.0); },
         [this] {
             Ui().homeView->ClaimRW();
             // Gold lands one second of game time after the claim; the extra tenth keeps the last
             // frame from falling short.
             Seconds(1.1);
         },
         {{C::Gem, S::IdleClaim}, {C::Gold, S::IdleClaim}}},
        {"free gems for a video", [this] { Store(0); },
         [this] {
             Ui().storeView->GetFreeGems();
             Ui().storeView->GetFreeGemsCB();
         },
         {{C::Gem, S::FreeGems}}, {{C::Gem, 10}}},
        {"a lucky chest is bought and claimed", [this] { Store(30); },
         [this] {
             // Buying and claiming both touch the gems: the first Chest entry is the price, the
             // second the reward, and the gold lands last.
             Ui().storeView->OpenChest();
             Settle();
             Ui().rewardView->Claim();
             Seconds(1.1);
         },
         {{C::Gem, S::Chest}, {C::Gem, S::Chest}, {C::Gold, S::Chest}}},
        {"a lucky chest is claimed twice over after a video", [this] { Store(30); },
         [this] {
             Ui().storeView->OpenChest();
             Settle();
             // Only the reward is doubled, so the price keeps the source Chest while the reward's
             // gems and gold come as VideoDouble.
             Ui().rewardView->ClaimX2();
             Ui().rewardView->ClaimX2CB();
             Seconds(1.1);
         },
         {{C::Gem, S::Chest}, {C::Gem, S::VideoDouble}, {C::Gold, S::VideoDouble}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // An empty data folder for every case keeps bought rows, spent revives and saved balances
        // of one case out of the next.
        Uninstall();
        Launch();
        Settle();
        c.before();
        Listen();
        // The list is a member of the fixture and still holds the previous case's changes.
        heard.clear();
        // Balances are read after the before step has run, so the sums cover act alone. The loop
        // takes the values from 0 up to Crystal; a currency numbered above it would be left out of
        // the check.
        std::map<Currency, std::int32_t> was;
        for (int i = 0; i <= static_cast<int>(Currency::Crystal); ++i)
            was[static_cast<Currency>(i)] = BalanceOf(static_cast<Currency>(i));

        c.act();

        std::vector<Announced> announced;
        std::map<Currency, std::int64_t> sum;
        for (const CurrencyChange& change : heard) {
            announced.push_back({change.currency, change.source});
            sum[change.currency] += change.change;
        }
        EXPECT_EQ(announced, c.expected);
        // A currency that was not announced sums to 0 here, so a balance that moved silently fails
        // too. With the revive, 10 + (-5) has to equal the 5 gems left.
        for (const auto& [currency, before] : was)
            EXPECT_EQ(before + sum[currency], BalanceOf(currency)) << "the changes of " << Name(currency) << " add up";
        for (const auto& [currency, change] : c.changes) EXPECT_EQ(sum[currency], change) << Name(currency);
        // A mismatch above does not end the test, so the list can be empty here, and back() needs
        // an element.
        if (!heard.empty()) {
            EXPECT_EQ(heard.back().value, BalanceOf(heard.back().currency)) << "the new value";
        }
    }
}

}  // namespace
}  // namespace game
