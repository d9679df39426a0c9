/*
 * Checks how idle seconds turn into a gold and gem payout on the home screen. The tests write a
 * starting number of seconds into the settings store before launch, then read the timer, both
 * amounts and the full flag back from the view. From there they let simulated time pass, claim the
 * bar or save, and compare the view with the game manager's totals and the store. One test crashes
 * and relaunches the game after a claim, so what was stored by then decides the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/ui/HomeView.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class HomeViewTest : public testing::ViewsFixture {
protected:
    // Looked up on each call, so it follows the current UI when a test launches the game more than
    // once.
    HomeView& Home() { return *Ui().homeView; }
    void LaunchWithClaimTimer(float seconds) {
        LaunchWith([seconds](engine::SettingsStore& s) { s.SetFloat("ClaimTimer", seconds); });
    }
};

TEST_F(HomeViewTest, TheSavedIdleSecondsGiveTheBarAndTheTruncatedAmounts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float saved;
        float timer;
        int gold, gems;
        bool full;
        const char* why;
    } cases[] = {
        {0.f, 0.f, 0, 0, false, "an empty bar"},
        {100.f, 100.f, 27, 0, false, "500 x 1/18 truncated; the first gem comes at 360 s"},
        {900.f, 900.f, 250, 2, false, "half a bar: 5 x 0.5 = 2.5 gems, truncated"},
        {1800.f, 1800.f, 500, 5, true, "a full bar"},
        {3600.f, 1800.f, 500, 5, true, "above the bar: full, never 1,000 gold"},
        {-50.f, 0.f, 0, 0, false, "negative: empty, never taking gold away"},
        {nan, 0.f, 0, 0, false, "not a number: empty"},
        {inf, 0.f, 0, 0, false, "infinite: empty"},
    };
    for (const Case& c : cases) {
        LaunchWithClaimTimer(c.saved);
        // The tolerance covers the frame that has already run: 1/60 s is about 0.017 s, just under
        // 0.02.
        EXPECT_NEAR(Home().CurrentClaimTimer(), c.timer, 0.02f) << c.why << " (one frame has run)";
        EXPECT_EQ(Home().CurrentGoldClaim(), c.gold) << c.why;
        EXPECT_EQ(Home().CurrentGemsClaim(), c.gems) << c.why;
        EXPECT_EQ(Home().IsFull(), c.full) << c.why;
    }
}

TEST_F(HomeViewTest, TheBarFillsInScaledTimeAtHomeAndInBattleUntilFull) {
    LaunchWithClaimTimer(1650.f);
    Seconds(50.0);
    EXPECT_NEAR(Home().CurrentClaimTimer(), 1700.f, 0.5f) << "single-precision sums of 1/60 s";
    // 1700 / 1800 x 500 = 472.2, truncated to 472. The half second of timer tolerance is worth
    // only 0.14 gold, so it cannot change the result.
    EXPECT_EQ(Home().CurrentGoldClaim(), 472);

    gm->InitGame();
    engine::Time::SetTimeScale(2.f);
    E().StepSeconds(25.0);  // 25 s of real time at game speed 2
    EXPECT_NEAR(Home().CurrentClaimTimer(), 1750.f, 0.5f) << "a battle at speed 2 fills the bar twice as fast";

    // 30 s at speed 2 adds 60 s to about 1750, which would pass 1800. The timer must stop exactly
    // there, hence the exact comparison.
    E().StepSeconds(30.0);
    EXPECT_EQ(Home().CurrentClaimTimer(), 1800.f);
    EXPECT_TRUE(Home().IsFull());
    EXPECT_EQ(Home().CurrentGoldClaim(), 500);
    EXPECT_EQ(Home().CurrentGemsClaim(), 5);
}

TEST_F(HomeViewTest, AClaimPaysTheBarAndIsSavedAtOnceSoARestartCannotPayItAgain) {
    LaunchWithClaimTimer(900.f);
    const int gold = gm->currentGold;
    const int gems = gm->currentGem;
    Home().ClaimRW();
    EXPECT_EQ(gm->currentGem, gems + 2);
    EXPECT_EQ(store_->GetFloat("ClaimTimer"), 0.f) << "the empty bar is in the store with the payout";
    EXPECT_EQ(Home().CurrentGoldClaim(), 0);
    EXPECT_FALSE(Home().IsFull());
    Seconds(1.1);
    // Gems are checked right after the claim, but gold only after 1.1 s, because it is credited
    // with a delay.
    EXPECT_EQ(gm->currentGold, gold + 250) << "the gold arrives a second later";

    // A crash now: nothing else is saved before the next launch.
    Crash();
    Launch();
    EXPECT_LT(Home().CurrentClaimTimer(), 1.f) << "the claimed bar does not come back";
    EXPECT_EQ(Home().CurrentGoldClaim(), 0);
    EXPECT_EQ(gm->currentGem, gems + 2);
}

TEST_F(HomeViewTest, AClaimOfAFullBarPaysExactlyTheFullAmounts) {
    LaunchWithClaimTimer(1800.f);
    const int gold = gm->currentGold;
    const int gems = gm->currentGem;
    Home().ClaimRW();
    Home().ClaimRW();  // a second tap pays what has filled since: nothing
    Seconds(1.1);
    EXPECT_EQ(gm->currentGold, gold + 500);
    EXPECT_EQ(gm->currentGem, gems + 5);
}

TEST_F(HomeViewTest, TheSaveAllSavesTheIdleSeconds) {
    LaunchWithClaimTimer(10.f);
    Seconds(20.0);
    gm->SaveAllData();
    EXPECT_NEAR(store_->GetFloat("ClaimTimer"), 30.f, 0.1f);
}

}  // namespace
}  // namespace game
