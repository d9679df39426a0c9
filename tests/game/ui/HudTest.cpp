// The battle screen: its labels and bars, the speed button, the revive refill and the
// four-times-coin offer.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/TurretController.h"
#include "game/platform/ads/AdsControl.h"
#include "game/progression/Common.h"
#include "game/ui/SettingView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/UiFixture.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/MainBoard.h"
#include "game/ui/widgets/CountUp.h"
#include "game/ui/widgets/WalletBar.h"

namespace game {
namespace {

using engine::Time;

// The tests often write the view's timers directly, since waiting for a refill or an offer would
// take minutes of game time.
class HudTest : public testing::UiFixture {
protected:
    GameView& View() { return *Ui().gameView; }
    // Takes the same way in as the home screen's button, then lets the views change over before a
    // test looks at them.
    void StartBattle() {
        Ui().homeView->GoBattle();
        Seconds(0.25);
    }
    // The offer comes up on the next battle frame.
    void BringOffer() {
        // Puts the battle clock right on its random threshold so that the next frame brings the
        // offer. It needs a running battle, because the clock stands still otherwise. A failed
        // ASSERT here leaves only this helper; the calling test goes on.
        View().timerGoldRW = View().rwCoinTimerRandomValue();
        Frames(1);
        ASSERT_TRUE(View().coinX4Random->activeSelf());
    }
    bool OfferShown() { return View().coinX4Random->activeSelf(); }
};

TEST_F(HudTest, HitPointsRoundHalfToEvenAndTheBarNeverLeavesZeroToOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Ties go to the even number: 12.5 reads 12 and 13.5 reads 14. Text and bar are worked out
    // separately: 150 of 100 keeps its text while the bar stops at 1, and 50 of 100.5 reads 50/100
    // but fills the bar by the unrounded maximum. A maximum of 0 leaves the bar empty, NaN reads
    // 0, and an infinite maximum reads as the largest int.
    const struct {
        float hp, max;
        const char* text;
        float bar;
    } cases[] = {
        {12.5f, 100.f, "12/100", 0.125f}, {13.5f, 100.f, "14/100", 0.135f}, {50.f, 100.5f, "50/100", 50.f / 100.5f},
        {30.f, 0.f, "30/0", 0.f},          {150.f, 100.f, "150/100", 1.f}, {-5.f, 100.f, "-5/100", 0.f},
        {nan, 100.f, "0/100", 0.f},        {10.f, inf, "10/2147483647", 0.f},
    };
    for (const auto& c : cases) {
        View().UpdateTurretHPSlider(c.hp, c.max);
        EXPECT_EQ(View().turretHpText->text, c.text) << c.hp << "/" << c.max;
        // NaN equals nothing, so a bar value that let it through would fail here as well.
        EXPECT_FLOAT_EQ(View().turretHPSlider->value(), c.bar) << c.hp << "/" << c.max;
    }
}

TEST_F(HudTest, TheWaveShowsItsNumberAndProgressWithinZeroToOne) {
    View().RefreshWaveText(7);
    // The label keeps its trailing space and never holds the number, which has a text of its own.
    EXPECT_EQ(View().waveTxt->text, "波次 ");
    EXPECT_EQ(View().waveValueTxt->text, "7");
    // Progress of 1.5 fills the bar, -1 empties it, and NaN counts as 0.
    const struct {
        float progress, bar;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1.f}, {-1.f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        View().RefreshWaveProgress(c.progress);
        EXPECT_FLOAT_EQ(View().waveProgress->value(), c.bar) << c.progress;
    }
}

TEST_F(HudTest, CountersAddTheBattlesMoneyAndSaturate) {
    // Coin and gems are shown as sums: 40 + 2 gives 42 and 3 + 4 gives 7. Gold and crystals are
    // shown as they are.
    gm->currentGoldBar = 40;
    gm->goldInGame = 2;
    gm->currentGold = 200;
    gm->currentGem = 3;
    gm->gemsInGame = 4;
    gm->currentCrystal = 9;
    View().RefreshCurrencyText();
    Seconds(widgets::CountUp::kCountSeconds);  // the counters count to their amounts
    EXPECT_EQ(View().goldBarTxt->text, "42");
    EXPECT_EQ(View().goldTxt->text, "200");
    EXPECT_EQ(View().gemTxt->text, "7");
    EXPECT_EQ(View().crystalTxt->text, "9");

    // goldInGame is still 2 and gemsInGame still 4, so both sums would pass INT_MAX. They must
    // stop there and not wrap to a negative number.
    gm->currentGoldBar = INT_MAX;
    gm->currentGem = INT_MAX - 1;
    View().RefreshCurrencyText();
    Seconds(widgets::CountUp::kCountSeconds);
    EXPECT_EQ(View().goldBarTxt->text, std::to_string(INT_MAX));
    EXPECT_EQ(View().gemTxt->text, std::to_string(INT_MAX));

    View().goldBarTxt = nullptr;  // the coin counter may be absent
    View().RefreshCurrencyText();
    EXPECT_EQ(View().goldTxt->text, "200");
}

// A change of money answers on its counter: the figure counts to the new amount and the change
// floats beside it, a spend in red; gold that lands a second later floats its "+N" at the tap and
// counts when it lands, without floating it twice. The board shows the battle's own coin.
TEST_F(HudTest, ACounterCountsToItsNewAmountWithTheChangeFloatingBesideIt) {
    using widgets::CountUp;
    // The CountUp sits on the parent of the figure's text, not on the text itself, and the checks
    // below rely on that place in the hierarchy.
    const auto counterOf = [](const engine::Ref<engine::ui::Text>& figure) {
        return figure->transform()->parent()->gameObject()->GetComponent<CountUp>();
    };
    StartBattle();
    // Lets the start coin finish counting, so the figures stand still before the first change.
    Seconds(1.0);
    const int start = gm->goldInGame;
    ASSERT_GT(start, 0) << "the world's start coin";
    EXPECT_EQ(View().mainBoard->battleCoinTxt->text, std::to_string(start)) << "the board shows the battle's coin";
    CountUp& coin = *counterOf(View().goldBarTxt);

    gm->wallet.Change(Currency::BattleCoin, 100, CurrencySource::Kill);
    // A sample from the middle of the count. It has to be shorter than kCountSeconds, or the
    // figure would already have arrived.
    Seconds(0.1);
    const int midway = std::stoi(View().goldBarTxt->text);
    EXPECT_GT(midway, start) << "counting";
    EXPECT_LT(midway, start + 100);
    // The floating change is the whole 100 from the beginning, while the figure beside it is still
    // climbing.
    EXPECT_EQ(coin.floating(), 100);
    EXPECT_TRUE(coin.change->gameObject()->activeSelf());
    EXPECT_EQ(coin.change->text, "+100");
    Seconds(CountUp::kCountSeconds);
    // This counter adds currentGoldBar to the battle's coin; the board below shows the battle's
    // coin alone.
    EXPECT_EQ(View().goldBarTxt->text, std::to_string(gm->currentGoldBar + start + 100));
    EXPECT_EQ(View().mainBoard->battleCoinTxt->text, std::to_string(start + 100));
    Seconds(CountUp::kFloatSeconds);
    EXPECT_FALSE(coin.change->gameObject()->activeSelf()) << "the change floats for a moment";

    gm->wallet.Change(Currency::BattleCoin, -20, CurrencySource::BoardPurchase);
    Frames(1);
    EXPECT_EQ(coin.change->text, "-20");
    EXPECT_EQ(counterOf(View().mainBoard->battleCoinTxt)->change->text, "-20") << "beside the board too";
    // No gold is spent in this test, so the gold counter's colour serves as the one a spend must
    // differ from.
    EXPECT_NE(coin.change->color, counterOf(View().goldTxt)->change->color) << "a spend is not a gain";

    CountUp& gold = *counterOf(View().goldTxt);
    CountUp& homeGold = *counterOf(Ui().homeTab->walletBar->goldTxt);
    const int goldBefore = gm->currentGold;
    gm->wallet.MoreGold(500, CurrencySource::IdleClaim);
    Frames(1);
    // Both counters follow the same wallet, so the one on the home bar must react although a
    // battle is on.
    for (CountUp* counter : {&gold, &homeGold}) {
        EXPECT_EQ(counter->floating(), 500) << "the +N at the tap";
        EXPECT_EQ(counter->target(), goldBefore) << "the gold has not landed";
    }
    Seconds(1.1);
    for (CountUp* counter : {&gold, &homeGold}) {
        EXPECT_EQ(counter->target(), goldBefore + 500) << "it counts as the gold lands";
        // The float may have ended or still be showing 500. A value of 1000 would mean that the
        // landing was floated a second time.
        EXPECT_TRUE(counter->floating() == 0 || counter->floating() == 500) << "floated once";
    }
    Seconds(CountUp::kCountSeconds);
    EXPECT_EQ(View().goldTxt->text, std::to_string(goldBefore + 500));
}

TEST_F(HudTest, TheSpeedButtonCyclesAndTheLabelComparesExactly) {
    StartBattle();
    EXPECT_EQ(View().gameSpeedText->text, "速度");
    // Clicks are compared with the number before the taps, since starting the battle may have
    // played some already.
    const int clicks = audio->PlayCount("click");
    const char* expected[] = {"X1.5", "X2", "X1"};
    for (const char* label : expected) {
        Tap("Canvas/GameView/SpeedBtn");
        EXPECT_EQ(View().gameSpeedValueText->text, label);
    }
    EXPECT_EQ(audio->PlayCount("click"), clicks + 3);

    // Only exactly 1 and exactly 1.5 have labels of their own; other scales read X2, even 0.5. The
    // literals 1.5000001f and 1.0000001f are the next floats above 1.5 and 1, so a comparison with
    // a tolerance would fail here.
    const struct {
        float scale;
        const char* label;
    } cases[] = {{1.f, "X1"}, {1.5f, "X1.5"}, {2.f, "X2"}, {0.5f, "X2"}, {1.5000001f, "X2"}, {1.0000001f, "X2"}};
    for (const auto& c : cases) {
        Time::SetTimeScale(c.scale);
        View().RefreshSpeedText();
        EXPECT_EQ(View().gameSpeedValueText->text, c.label) << c.scale;
    }
}

TEST_F(HudTest, TheSettingsButtonOpensTheSettings) {
    StartBattle();
    Tap("Canvas/GameView/SettingBtn");
    Seconds(0.25);
    EXPECT_TRUE(Shown(Ui().settingView.get()));
}

// ---- Revive refill ----

TEST_F(HudTest, ARevivesRefillStartsFromFullRunsOnScaledTimeAndStopsAtFive) {
    StartBattle();
    ASSERT_EQ(gm->remainRetrive, 5);
    EXPECT_FALSE(View().retriveTimerTxt->gameObject()->activeSelf()) << "no countdown with a full stock";
    EXPECT_EQ(View().remainRetriveTxt->text, "复活 5/5");

    // Using a revive from a full stock starts the countdown, and the new stock is saved at once.
    View().GetRetrive();
    EXPECT_EQ(gm->remainRetrive, 4);
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 4);
    EXPECT_EQ(View().timer, Common::COUNT_DOWN_TIMER);
    EXPECT_TRUE(View().retriveTimerTxt->gameObject()->activeSelf());
    EXPECT_EQ(View().remainRetriveTxt->text, "复活 4/5");
    Seconds(10.0);
    // About 890 seconds are left after ten, which the second revive must not set back to the full
    // time.
    const float left = View().timer;
    EXPECT_NEAR(left, 890.f, 0.1f);
    View().GetRetrive();
    EXPECT_EQ(View().timer, left) << "a second revive leaves the refill where it is";
    EXPECT_EQ(gm->remainRetrive, 3);

    // It keeps running at home, on scaled time.
    gm->BackToHome();
    // At double speed one real second takes two from the countdown.
    Time::SetTimeScale(2.f);
    Seconds(1.0);
    EXPECT_NEAR(View().timer, left - 2.f, 0.05f);
    Time::SetTimeScale(20.f);  // to get on with it
    // Dividing by the scale gives the real seconds still needed, about 888 / 20 = 44.4. The extra
    // 0.05 runs about one scaled second past the end.
    Seconds((left - 2.f) / 20.f + 0.05);
    EXPECT_EQ(gm->remainRetrive, 4);
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 4);
    EXPECT_EQ(View().remainRetriveTxt->text, "复活 4/5");
    // The stock is still below five, so a new countdown has begun. The tolerance of 1.5 covers the
    // scaled second that has already run.
    EXPECT_NEAR(View().timer, Common::COUNT_DOWN_TIMER, 1.5f);
    // 45.1 real seconds are 902 scaled ones, enough for one more full countdown.
    Seconds(45.1);
    EXPECT_EQ(gm->remainRetrive, 5);
    EXPECT_FALSE(View().retriveTimerTxt->gameObject()->activeSelf());
    // This is 1200 scaled seconds, longer than a whole countdown, so a refill still running would
    // have added a sixth revive.
    Seconds(60.0);
    EXPECT_EQ(gm->remainRetrive, 5) << "the refill stops at five";
}

TEST_F(HudTest, TheCountdownShowsMinutesAndSecondsAndNeverANegativeTime) {
    // The countdown is only shown with the stock below five, so one revive is used first.
    View().GetRetrive();
    // The fraction is dropped, not rounded: 125.9 counts as 125 seconds, which is 2 minutes and 5
    // seconds.
    View().timer = 125.9f;
    Frames(1);
    EXPECT_EQ(View().retriveTimerTxt->text, "2分 5秒");
    // A frame longer than a millisecond takes the timer past zero, and the label must still read
    // zero.
    View().timer = 0.001f;
    Frames(1);
    EXPECT_EQ(View().retriveTimerTxt->text, "0分 0秒");
}

TEST_F(HudTest, ASavedStockAboveFiveReadsFullAndANegativeOneReadsEmpty) {
    for (const int saved : {7, 5, -3}) {
        SCOPED_TRACE(saved);
        // The running game is closed before the file is written, so the next launch loads this
        // value.
        Close();
        OnDisk()->SetInt("RemainRetrive", saved);
        Launch();
        Seconds(0.3);
        StartBattle();
        // 7 is taken as 5 and -3 as 0, while 5 stays as it is.
        const int stock = saved > 5 ? 5 : saved < 0 ? 0 : saved;
        EXPECT_EQ(View().ReviveStock(), stock);
        EXPECT_EQ(View().remainRetriveTxt->text, "复活 " + std::to_string(stock) + "/5");
        EXPECT_EQ(View().activeTimerState(), stock < 5);
        EXPECT_EQ(gm->remainRetrive, stock) << "the load brings the stock into range";
        EXPECT_EQ(store_->GetInt("RemainRetrive"), saved) << "reading changes nothing saved";

        View().GetRetrive();
        // An empty stock stays at 0 and does not go to -1.
        EXPECT_EQ(gm->remainRetrive, stock > 0 ? stock - 1 : 0);
        // From an empty stock five refills are needed, so the sixth round checks that nothing is
        // added to a full one. The timer is set to 0 in each round because a refill starts a new
        // countdown.
        for (int refill = 0; refill < 6; ++refill) {
            View().timer = 0.f;
            Frames(1);
        }
        EXPECT_EQ(gm->remainRetrive, 5) << "the refill ends at five";
        EXPECT_FALSE(View().activeTimerState());
        EXPECT_EQ(store_->GetInt("RemainRetrive"), 5);
    }
}

// ---- The four-times offer ----

TEST_F(HudTest, TheOfferComesOnlyInABattleAfterItsRandomWait) {
    // At home the battle clock does not run.
    Seconds(100.0);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(View().timerGoldRW, 0.f);

    StartBattle();
    const float threshold = View().rwCoinTimerRandomValue();
    EXPECT_GE(threshold, 90.f);
    EXPECT_LE(threshold, 350.f);
    // One battle second is left. At double speed 0.45 real seconds make 0.9, just short of it, and
    // another 0.1 makes 1.1, just past it.
    View().timerGoldRW = threshold - 1.f;
    Time::SetTimeScale(2.f);
    Seconds(0.45);
    EXPECT_FALSE(OfferShown());
    Seconds(0.1);
    EXPECT_TRUE(OfferShown()) << "battle time runs on scaled time";
    EXPECT_TRUE(View().waitToDisableState());
    EXPECT_LT(View().timerGoldRW, 0.25f) << "restarted from 0";

    // Not after the turret has fallen either.
    gm->currentState = GAME_STATE::GAME_OVER;
    // Compared for exact equality afterwards, so not even one frame may count once the battle is
    // over.
    const float frozen = View().timerGoldRW;
    Seconds(5.0);
    EXPECT_EQ(View().timerGoldRW, frozen);
}

TEST_F(HudTest, TheOfferCountsTenRealSecondsAtAnySpeedAndThenGoes) {
    StartBattle();
    // Double speed tells the two clocks apart: the offer must lose one second per real second, not
    // two.
    Time::SetTimeScale(2.f);
    const int ticks = audio->PlayCount("tick");
    BringOffer();
    // Read while the offer is up. When it goes, the threshold must have grown by 50 to 200
    // seconds, so later offers come further apart.
    const float threshold = View().rwCoinTimerRandomValue();
    EXPECT_EQ(View().rwCoinDisableTimerTxt->text, "10秒");
    Seconds(1.0);
    EXPECT_EQ(View().rwCoinDisableTimerTxt->text, "9秒");
    Seconds(8.0);
    EXPECT_EQ(View().rwCoinDisableTimerTxt->text, "1秒");
    EXPECT_TRUE(OfferShown());
    Seconds(1.05);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(View().waitToDisableState());
    // One tick for each second shown, from 10 down to 1.
    EXPECT_EQ(audio->PlayCount("tick"), ticks + 10);
    const float grown = View().rwCoinTimerRandomValue() - threshold;
    EXPECT_GE(grown, 50.f);
    EXPECT_LE(grown, 200.f);
    // The last 0.05 real seconds give about 0.1 on the battle clock. Had it run during the offer
    // it would stand near 20.
    EXPECT_LT(View().timerGoldRW, 0.25f) << "the wait for the next offer starts when this one ends";
}

TEST_F(HudTest, WithoutAVideoTheOfferIsRefusedWithTheWarningAndRunsOut) {
    StartBattle();
    BringOffer();
    // The capture has to exist before the tap, because the warning is logged during it.
    engine::LogCapture log;
    Tap("Canvas/GameView/CoinX4Offer");
    EXPECT_TRUE(log.Contains("[AdsControl] 隐私未同意或广告未配置，不发放激励奖励: X4_COIN"));
    // A refused tap pays nothing and does not close the offer, which goes on counting down to its
    // end.
    EXPECT_TRUE(OfferShown());
    Seconds(10.5);
    EXPECT_FALSE(OfferShown());
}

TEST_F(HudTest, TheRewardPaysFourTimesOnceAndOnlyForTheOfferStillShownInItsBattle) {
    StartBattle();
    BringOffer();
    gm->goldInGame = 25;
    // GetX4Gold asks for the reward and GetX4GoldCB pays it. The test calls the second one itself,
    // so the reward can arrive at whatever moment a case needs.
    View().GetX4Gold();
    const int rewards = audio->PlayCount("victory");
    View().GetX4GoldCB();
    EXPECT_EQ(gm->goldInGame, 100);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(View().waitToDisableState());
    EXPECT_EQ(audio->PlayCount("victory"), rewards + 1);
    // The first payout closed the offer, so a repeated callback finds nothing to pay. Otherwise
    // the 100 would become 400.
    View().GetX4GoldCB();
    EXPECT_EQ(gm->goldInGame, 100) << "one video, one payout";

    // The offer ran out before the video's reward came.
    BringOffer();
    View().GetX4Gold();
    // Longer than the offer's ten seconds, so it has gone by the time the reward arrives.
    Seconds(10.5);
    ASSERT_FALSE(OfferShown());
    int before = gm->goldInGame;
    View().GetX4GoldCB();
    EXPECT_EQ(gm->goldInGame, before);

    // The turret fell while the video played.
    BringOffer();
    View().GetX4Gold();
    // The offer is still up here, so its being shown is not enough for a payout: the battle must
    // also be running.
    gm->currentState = GAME_STATE::GAME_OVER;
    before = gm->goldInGame;
    View().GetX4GoldCB();
    EXPECT_EQ(gm->goldInGame, before);
    EXPECT_TRUE(OfferShown()) << "a refused reward leaves the offer to run out";

    // The player went home and started another battle, the old offer still up, before it came.
    gm->currentState = GAME_STATE::PLAYING;
    gm->BackToHome();
    StartBattle();
    gm->goldInGame = 10;
    // The offer is shown and a battle is running, yet the reward was asked for in the earlier
    // battle. The payout has to be tied to that battle, so the 10 must not become 40.
    ASSERT_TRUE(OfferShown());
    View().GetX4GoldCB();
    EXPECT_EQ(gm->goldInGame, 10);
}

}  // namespace
}  // namespace game
