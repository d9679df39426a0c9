/*
 * Runs a launched game through the payouts of a battle and checks the battle counters, the banked
 * balances and the gifts and numbers on screen. Coin rates come from rows of the data manager's
 * upgrade list, which the tests overwrite before asking for a bonus. Drops are coroutines that
 * credit their coin after a delay in game time, so those tests step frames and measure when a
 * counter changes. Sums near INT32_MAX are expected to stop there instead of wrapping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/core/FloatingText.h"
#include "game/core/GameFixture.h"
#include "game/core/GiftItem.h"
#include "game/progression/DataManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

using engine::Time;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

class RewardTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Launch();
        // SetCoinRates indexes rows 0 to 3 without a check. A fatal failure here keeps the test
        // body from running on a shorter list.
        ASSERT_GE(gm->dataManager->turretCoinUpgradeData.size(), 4u) << "the resource list has rows 0 to 3";
    }
    void TearDown() override {
        // The drop test runs at scale 2, and the scale is static state. Resetting it here also
        // covers a test that stopped early at a failed ASSERT.
        Time::SetTimeScale(1.f);
        GameFixture::TearDown();
    }

    void SetCoinRates(double r0, double r1, double r2, double r3) {
        auto& rows = gm->dataManager->turretCoinUpgradeData;
        rows[0].currentValue = r0;
        rows[1].currentValue = r1;
        rows[2].currentValue = r2;
        rows[3].currentValue = r3;
    }

    // Steps frames until `done` holds; the game time it took, or -1 when it never did.
    double GameTimeUntil(const std::function<bool()>& done, double maxSeconds = 3.0) {
        // The condition is checked before each step, so one that already holds gives 0. The limit
        // counts frames, not game time: 3 seconds is about 180 steps, which at scale 2 spans about
        // 6 seconds of game time.
        const double start = Time::timeAsDouble();
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) + 1; ++i) {
            if (done()) return Time::timeAsDouble() - start;
            E().Step();
        }
        return done() ? Time::timeAsDouble() - start : -1.0;
    }

    // Both searches are expected to skip inactive objects, so a gift returned to the pool no
    // longer counts as shown.
    static std::vector<GiftItem*> ShownGifts() { return engine::FindObjectsOfType<GiftItem>(); }
    static std::vector<FloatingText*> ShownTexts() { return engine::FindObjectsOfType<FloatingText>(); }
};

// ---- End-of-battle bonus ----

TEST_F(RewardTest, TheBonusPaysForTheWaveReachedFullHundredsOfKillsBossesAndFullFiftiesInGems) {
    // r0 is paid wave + 1 times in coin, r1 per full 50 kills in gems, r2 per full 100 kills in
    // coin and r3 per boss in coin.
    struct Case {
        const char* what;
        double r0, r1, r2, r3;
        int wave, kills, bosses;
        int coinBefore, gemsBefore;
        int coinAfter, gemsAfter;
    };
    // The mixed row shows the whole sum. Wave 3 gives 4 x 5 = 20, 230 kills give 2 x 10 = 20 and
    // two bosses give 14, on top of 120. The gems are 1 + 4 x 2 = 9.
    const Case cases[] = {
        {"a loss in the first wave still pays the wave rate once", 5, 3, 10, 7, 0, 0, 0, 0, 0, 5, 0},
        {"150 kills: one full hundred of coin, three fifties of gems", 0, 3, 10, 0, 0, 150, 0, 0, 0, 10, 9},
        {"49 kills give no gems", 0, 3, 0, 0, 0, 49, 0, 0, 0, 0, 0},
        {"50 kills give one fifty of gems", 0, 3, 0, 0, 0, 50, 0, 0, 0, 0, 3},
        {"a victory in a world of 10 waves pays 11 times the wave rate", 4, 0, 0, 0, 10, 0, 0, 0, 0, 44, 0},
        {"every boss pays the boss rate", 0, 0, 0, 7, 0, 0, 3, 0, 0, 21, 0},
        {"rates round halves to even: 2.5 is 2, 3.5 is 4", 2.5, 3.5, 0, 0, 0, 50, 0, 0, 0, 2, 4},
        {"the bonus adds to what the battle earned", 5, 2, 10, 7, 3, 230, 2, 120, 1, 120 + 20 + 20 + 14, 1 + 8},
        {"a sum past the largest balance stops there", 5, 0, 0, 0, 0, 0, 0, INT32_MAX - 1, 0, INT32_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one game, and the bonus adds to the counters, so each input is set afresh
        // before the call.
        SetCoinRates(c.r0, c.r1, c.r2, c.r3);
        gm->enemyGenerator->currentWave = c.wave;
        gm->currentKilledEnemy = c.kills;
        gm->currentKilledBoss = c.bosses;
        gm->goldInGame = c.coinBefore;
        gm->gemsInGame = c.gemsBefore;
        gm->CalBonusReward();
        EXPECT_EQ(gm->goldInGame, c.coinAfter);
        EXPECT_EQ(gm->gemsInGame, c.gemsAfter);
    }
}

TEST_F(RewardTest, AResourceListShortOfRowsPaysTheRatesItHasAndSaysWhatIsMissing) {
    engine::LogCapture log;
    SetCoinRates(5, 3, 10, 7);
    // Must follow SetCoinRates, which writes rows 2 and 3. The resize keeps rows 0 and 1, the wave
    // and gem rates.
    gm->dataManager->turretCoinUpgradeData.resize(2);
    gm->enemyGenerator->currentWave = 1;
    gm->currentKilledEnemy = 100;
    gm->currentKilledBoss = 4;
    gm->goldInGame = 0;
    gm->gemsInGame = 0;
    gm->CalBonusReward();
    EXPECT_EQ(gm->goldInGame, 10);  // 2 x 5; the kill and boss rates are missing
    // The gem rate in row 1 survives: 100 kills are two fifties, 2 x 3 = 6.
    EXPECT_EQ(gm->gemsInGame, 6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "resource list has 2 rows"));
}

// ---- The drop of a kill ----

TEST_F(RewardTest, AKillsCoinIsCreditedWithItsGiftAndNumberPointFourSecondsOfGameTimeLater) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        gm->goldInGame = 50;
        const Vector3 at{1.f, -2.f, 0.f};
        const double realStart = Time::unscaledTimeAsDouble();
        gm->StartCoroutine(gm->GenGiftIE(12, 0, at));  // as a dying enemy starts it
        EXPECT_EQ(gm->goldInGame, 50);
        EXPECT_TRUE(ShownGifts().empty());

        // Waiting for a change instead of for 62 lets a wrong amount fail at the value check
        // below, not as a timeout.
        const double took = GameTimeUntil([&] { return gm->goldInGame != 50; });
        EXPECT_GE(took, 0.4 - 1e-6);
        // A wait ends on the first frame at or after 0.4, so it may run over by one scaled frame.
        // At scale 2 that is 1/30 of a second of game time, while the real wait is about 0.2
        // seconds.
        EXPECT_LE(took, 0.4 + scale * kFrame + 1e-6);
        EXPECT_NEAR(Time::unscaledTimeAsDouble() - realStart, 0.4 / scale, kFrame + 1e-6);
        EXPECT_EQ(gm->goldInGame, 62);

        // One coin gift and one coin number, at the kill, in the same frame.
        auto gifts = ShownGifts();
        ASSERT_EQ(gifts.size(), 1u);
        EXPECT_EQ(gifts[0]->type, GiftItem::TYPE::COIN);
        EXPECT_EQ(gifts[0]->transform()->position(), at);
        EXPECT_EQ(gifts[0]->GetComponent<engine::SpriteRenderer>()->sprite, gifts[0]->spriteList[0]);
        auto texts = ShownTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->contentText->text, "+12");
        // The indices run opposite ways: coin uses sprite 0 with colour 1, gold uses sprite 1 with
        // colour 0.
        EXPECT_EQ(texts[0]->contentText->color, texts[0]->colorArr[1]);

        // The gift marks the drop for half a second of game time, then goes back to the pool.
        const double shown = GameTimeUntil([&] { return ShownGifts().empty(); });
        EXPECT_NEAR(shown, 0.5, scale * kFrame + 1e-6);
        // Equal counts mean that no instance is still out of the pool.
        EXPECT_EQ(engine::ObjectPool::Current()->InactiveCount(gm->giftItem),
                  engine::ObjectPool::Current()->InstanceCount(gm->giftItem));
        E().StepSeconds(1.0);  // the number is gone too before the next round
    }
}

TEST_F(RewardTest, AGoldDropFollowsTheCoinHalfASecondLaterNearTheSameSpot) {
    gm->goldInGame = 0;
    const Vector3 at{-1.f, 1.f, 0.f};
    gm->GenGift(5, 9, at);
    EXPECT_GT(GameTimeUntil([&] { return gm->goldInGame == 5; }), 0.39);

    // The clock starts again at the coin's credit, so this is the gap between the two drops. The
    // total goes from 5 to 5 + 9 = 14.
    const double took = GameTimeUntil([&] { return gm->goldInGame == 14; });
    EXPECT_NEAR(took, 0.5, kFrame + 1e-6);
    // The coin gift stays up for half a second and may still be shown when the gold lands, so the
    // gift is picked by type.
    GiftItem* gold = nullptr;
    for (GiftItem* g : ShownGifts())
        if (g->type == GiftItem::TYPE::GOLD) gold = g;
    ASSERT_NE(gold, nullptr);
    const Vector3 offset = gold->transform()->position() - at;
    EXPECT_GE(offset.x, 0.f);
    EXPECT_LE(offset.x, 0.1f + 1e-6f);
    EXPECT_GE(offset.y, 0.f);
    EXPECT_LE(offset.y, 0.1f + 1e-6f);
    EXPECT_EQ(offset.z, 0.f);
    EXPECT_EQ(gold->GetComponent<engine::SpriteRenderer>()->sprite, gold->spriteList[1]);

    FloatingText* number = nullptr;
    for (FloatingText* t : ShownTexts())
        if (t->contentText->text == "+9") number = t;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->contentText->color, number->colorArr[0]);
}

TEST_F(RewardTest, DropsInFlightEachCreditTheirOwnCoinEvenAfterTheBattleHasEnded) {
    gm->currentState = GAME_STATE::PLAYING;
    gm->goldInGame = 0;
    for (int coin : {3, 4, 5}) gm->StartCoroutine(gm->GenGiftIE(coin, 0, {0.f, 1.f, 0.f}));
    gm->currentState = GAME_STATE::GAME_OVER;  // the turret fell meanwhile
    // Half a second is past the credit at 0.4 but before the gifts leave at about 0.9. The sum 3 +
    // 4 + 5 = 12 shows that no drop overwrote another's amount.
    E().StepSeconds(0.5);
    EXPECT_EQ(gm->goldInGame, 12);
    EXPECT_EQ(ShownGifts().size(), 3u);
}

// ---- Claims and the four-times offer ----

TEST_F(RewardTest, AClaimPaysTheBattleIntoTheBankedCoinAndGemsOnceOrTwiceAndKeepsTheCounters) {
    struct Case {
        const char* what;
        bool doubled;
        int coin, gems;
        int goldBarAfter, gemAfter;
    };
    // In the last row the coin is 1073741833, and twice that is already 19 past INT32_MAX before
    // the banked 100 is added.
    const Case cases[] = {
        {"plain", false, 30, 4, 130, 14},
        {"doubled", true, 30, 4, 160, 18},
        {"doubled past the largest balance stops there", true, INT32_MAX / 2 + 10, 0, INT32_MAX, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->currentGoldBar = 100;
        gm->currentGem = 10;
        gm->goldInGame = c.coin;
        gm->gemsInGame = c.gems;
        if (c.doubled)
            gm->GetRWGameOverX2();
        else
            gm->GetRWGameOver();
        EXPECT_EQ(gm->currentGoldBar, c.goldBarAfter);
        EXPECT_EQ(gm->currentGem, c.gemAfter);
        // The claim must reach the store as well as the fields in memory.
        EXPECT_EQ(store_->GetInt("GoldBar"), c.goldBarAfter);
        EXPECT_EQ(store_->GetInt("Gem"), c.gemAfter);
        EXPECT_EQ(gm->goldInGame, c.coin);
        EXPECT_EQ(gm->gemsInGame, c.gems);
    }
}

TEST_F(RewardTest, FourTimesCoinMultipliesTheBattleCoin) {
    gm->goldInGame = 25;
    gm->MoreX4Coin();
    EXPECT_EQ(gm->goldInGame, 100);
    // A third of the maximum times four is about 2.86 billion, too large for an int.
    gm->goldInGame = INT32_MAX / 3;
    gm->MoreX4Coin();
    EXPECT_EQ(gm->goldInGame, INT32_MAX);
}

}  // namespace
}  // namespace game
