/*
 * Plays the store and its chest through a running game: a chest is bought for 20 gems, its random
 * contents wait in the reward view, and a claim pays them out. Results are read from the game
 * manager's live balances, from the views, and from the saved settings. The views fade, so most
 * tests settle between steps, while the double-tap and crash tests act on purpose before a fade
 * has ended.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/HomeView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class StoreViewTest : public testing::ViewsFixture {
protected:
    StoreView& Store() { return *Ui().storeView; }
    RewardView& Chest() { return *Ui().rewardView; }
    // Sets the live balance after the launch, then opens the store by its tab and waits out the
    // fade, so that the store is fully shown when the test goes on.
    void OpenStore(int gems) {
        gm->currentGem = gems;
        Ui().homeTab->ChooseStore();
        Settle();
    }
};

TEST_F(StoreViewTest, AChestWithExactlyTwentyGemsLeavesNoneAndShowsAmountsInRange) {
    Launch();
    OpenStore(20);
    Store().OpenChest();
    Store().OpenChest();  // the store still takes taps while it fades out: one chest
    Settle();
    EXPECT_EQ(gm->currentGem, 0);
    EXPECT_EQ(store_->GetInt("Gem"), 0);
    EXPECT_TRUE(Hidden(&Store()));
    EXPECT_TRUE(Shown(&Chest()));
    EXPECT_TRUE(Chest().IsWaiting());
    EXPECT_GE(Chest().bonusCoinTotal, 50);
    EXPECT_LE(Chest().bonusCoinTotal, 999);
    EXPECT_GE(Chest().bonusGemTotal, 1);
    EXPECT_LE(Chest().bonusGemTotal, 8);
}

TEST_F(StoreViewTest, DoubleTapsOnTheChestAndItsClaimWhileTheViewsFadeBuyAndPayOneChest) {
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("FirstData", 1);
        s.SetInt("Tut1", 1);
        // 40 gems would pay for two chests, so a shortage cannot be what stops the second tap
        // here, as it could with 20.
        s.SetInt("Gem", 40);
    });
    Ui().homeTab->ChooseStore();
    Settle();
    Tap("Canvas/StoreView/LuckyChest/OpenChestButton");
    Tap("Canvas/StoreView/LuckyChest/OpenChestButton");  // the store fades out and still takes taps
    EXPECT_EQ(gm->currentGem, 20) << "one chest for 20 gems, not two for 40";
    Settle();
    // The contents are random, so the expected payment is worked out from what this chest holds,
    // read before the claim.
    const int gold = gm->currentGold;
    const int coins = Chest().bonusCoinTotal;
    const int gems = Chest().bonusGemTotal;
    Tap("Canvas/RewardView/Panel/Body/ClaimButton");
    Tap("Canvas/RewardView/Panel/Body/ClaimButton");
    Seconds(1.1);
    EXPECT_EQ(gm->currentGold, gold + coins);
    EXPECT_EQ(gm->currentGem, 20 + gems) << "the chest is paid once";
}

TEST_F(StoreViewTest, NineteenGemsBuyNoChest) {
    Launch();
    OpenStore(19);
    Store().OpenChest();
    Settle();
    EXPECT_EQ(gm->currentGem, 19);
    EXPECT_TRUE(Shown(&Store()));
    EXPECT_TRUE(Hidden(&Chest()));
    // A refused purchase also leaves no chest in the settings to be handed out at the next launch.
    EXPECT_FALSE(store_->HasKey("LuckyChest"));
}

TEST_F(StoreViewTest, ChestsDrawGoldFrom50To999AndGemsFrom1To8) {
    Launch();
    // Each minimum starts above its range and each maximum below it, so the first chest replaces
    // all four.
    int minGold = 1000, maxGold = 0, minGems = 9, maxGems = 0;
    for (int i = 0; i < 400; ++i) {
        // The balance is set anew each round, so every chest is affordable whatever the last one
        // paid. No frame runs in the loop: the contents can be read as soon as OpenChest returns.
        gm->currentGem = 20;
        Store().ShowView();
        Store().OpenChest();
        minGold = std::min(minGold, Chest().bonusCoinTotal);
        maxGold = std::max(maxGold, Chest().bonusCoinTotal);
        minGems = std::min(minGems, Chest().bonusGemTotal);
        maxGems = std::max(maxGems, Chest().bonusGemTotal);
        Chest().Claim();
    }
    EXPECT_GE(minGold, 50);
    EXPECT_LE(maxGold, 999);
    // Gems have only eight possible counts, so with even odds 400 draws practically cannot miss
    // one. Gold has 950 possible amounts, more than there are draws, so only its bounds are
    // checked.
    EXPECT_EQ(minGems, 1) << "every gem count comes up in 400 chests";
    EXPECT_EQ(maxGems, 8);
}

TEST_F(StoreViewTest, AClaimPaysTheChestOnceAndGoesHome) {
    Launch();
    OpenStore(20);
    Store().OpenChest();
    Settle();
    const int gold = gm->currentGold;
    const int coins = Chest().bonusCoinTotal;
    const int gems = Chest().bonusGemTotal;
    Chest().Claim();
    Chest().Claim();
    // A double-claim callback arriving after a plain claim must add nothing.
    Chest().ClaimX2CB();
    Seconds(1.1);
    EXPECT_EQ(gm->currentGold, gold + coins);
    // The chest took the whole balance of 20, so what is left is just what it paid.
    EXPECT_EQ(gm->currentGem, gems);
    EXPECT_FALSE(store_->HasKey("LuckyChest"));
    EXPECT_TRUE(Hidden(&Chest()));
    EXPECT_TRUE(Shown(Ui().homeView.get()));
}

TEST_F(StoreViewTest, ADoubleChestPaysTwiceOverForItsOwnVideoOnly) {
    Launch();
    OpenStore(20);
    Store().OpenChest();
    Settle();
    const int gold = gm->currentGold;
    const int coins = Chest().bonusCoinTotal;
    const int gems = Chest().bonusGemTotal;
    // ClaimX2 asks for the video and ClaimX2CB reports it watched. The first callback pays double,
    // so a chest of 500 gold and 4 gems gives 1000 and 8; the second finds no request left and
    // pays nothing.
    Chest().ClaimX2();
    Chest().ClaimX2CB();
    Chest().ClaimX2CB();
    Seconds(1.1);
    EXPECT_EQ(gm->currentGold, gold + 2 * coins);
    EXPECT_EQ(gm->currentGem, 2 * gems);
}

TEST_F(StoreViewTest, ABoughtChestSurvivesACrashAndIsPaidOnceAfterTheRestart) {
    Launch();
    OpenStore(25);
    Store().OpenChest();
    const int coins = Chest().bonusCoinTotal;
    const int gems = Chest().bonusGemTotal;
    const int gold = gm->currentGold;
    // No save runs on this way out, so the price and the chest's contents must both have been
    // stored during OpenChest.
    Crash();

    Launch();
    Settle();
    EXPECT_EQ(gm->currentGem, 5) << "the price was taken once";
    EXPECT_TRUE(Shown(&Chest())) << "the chest is shown again";
    // The same amounts come back: the contents are saved with the purchase, not drawn again at the
    // restart.
    EXPECT_EQ(Chest().bonusCoinTotal, coins);
    EXPECT_EQ(Chest().bonusGemTotal, gems);
    Chest().Claim();
    Seconds(1.1);
    EXPECT_EQ(gm->currentGold, gold + coins);
    EXPECT_EQ(gm->currentGem, 5 + gems);

    Launch();
    Settle();
    EXPECT_TRUE(Hidden(&Chest())) << "a claimed chest does not come back";
    EXPECT_EQ(gm->currentGem, 5 + gems);
}

// A saved chest is two numbers, gold then gems. Numbers out of range are clamped to 50..999 and
// 1..8, so "-3 0" becomes 50 and 1. Text that is not exactly two numbers, such as "12 3 4", is
// dropped with its key.
TEST_F(StoreViewTest, ADamagedSavedChestPaysNoMoreThanAChestCan) {
    struct Case {
        const char* saved;
        bool shown;
        int gold, gems;
    } cases[] = {
        {"500 4", true, 500, 4},
        {"99999 99", true, 999, 8},
        {"-3 0", true, 50, 1},
        {"lots", false, 0, 0},
        {"12 3 4", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The case is written after the previous game has closed, so nothing that game saves on
        // closing can replace it.
        LaunchWith([&](engine::SettingsStore& s) {
            s.SetInt("FirstData", 1);
            s.SetInt("Tut1", 1);
            s.SetString("LuckyChest", c.saved);
        });
        Settle();
        EXPECT_EQ(Shown(&Chest()), c.shown) << c.saved;
        if (!c.shown) {
            EXPECT_FALSE(store_->HasKey("LuckyChest")) << c.saved << ": an unreadable chest is dropped";
            continue;
        }
        EXPECT_EQ(Chest().bonusCoinTotal, c.gold) << c.saved;
        EXPECT_EQ(Chest().bonusGemTotal, c.gems) << c.saved;
        Chest().Claim();
    }
}

TEST_F(StoreViewTest, FreeGemsPayTenForEachVideoWhileTheStoreIsOpen) {
    Launch();
    OpenStore(0);
    Store().GetFreeGemsCB();  // no video asked for
    EXPECT_EQ(gm->currentGem, 0);
    // Two requests before one callback count as one: the first callback pays 10 and uses the
    // request up, the second pays nothing.
    Store().GetFreeGems();
    Store().GetFreeGems();
    Store().GetFreeGemsCB();
    Store().GetFreeGemsCB();
    EXPECT_EQ(gm->currentGem, 10) << "two taps, one video's reward";
    Store().GetFreeGems();
    Store().GetFreeGemsCB();
    EXPECT_EQ(gm->currentGem, 20) << "a second video pays again";

    Store().GetFreeGems();
    Ui().homeTab->ChooseHome();  // the player leaves while the video loads
    // No frame has run since the tab was chosen, so the request lapses as the store is left, not
    // when its fade ends.
    Store().GetFreeGemsCB();
    EXPECT_EQ(gm->currentGem, 20);
}

TEST_F(StoreViewTest, ThePlatformEditionButtonsGoWhileTheStoreShowsAndComeBackAsTheyWere) {
    Launch();
    engine::GameObject* on = engine::CreateGameObject("SidebarButton");
    engine::GameObject* off = engine::CreateGameObject("HiddenButton");
    off->SetActive(false);
    // The missing entry in the middle must be tolerated and still take a place in the record, as
    // false, so that the later states stay matched to their buttons.
    Store().lumoButtons = {on, nullptr, off};
    // The list was filled after the launch, so InitView is called again to record the states of
    // these buttons.
    Store().InitView();
    ASSERT_TRUE(Store().LumoButtonsOriginalState().has_value());
    EXPECT_EQ(*Store().LumoButtonsOriginalState(), (std::vector<bool>{true, false, false}));

    OpenStore(0);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    off->SetActive(true);  // changed elsewhere meanwhile
    Ui().homeTab->ChooseHome();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf()) << "restored as recorded on the store's first frame";
}

}  // namespace
}  // namespace game
