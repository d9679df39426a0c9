#include <gtest/gtest.h>

#include "engine/math/Numbers.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/ui/HomeView.h"
#include "game/ui/ResultView.h"
#include "game/ui/ViewsFixture.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

class ResultViewTest : public testing::ViewsFixture {
protected:
    ResultView& Result() { return *Ui().resultView; }
    EnemyGenerator& Waves() { return *gm->enemyGenerator; }
    int WorldCount() { return static_cast<int>(Waves().levelData.size()); }

    // A battle in the current world that ends in `state` after `wavesDone` waves, with the given
    // battle coin and gems and no kills.
    void EndBattle(GAME_STATE state, int wavesDone, int coin = 100, int gems = 0) {
        gm->InitGame();
        Waves().StopAllCoroutines();
        Waves().currentWave = wavesDone;
        gm->goldInGame = coin;
        gm->gemsInGame = gems;
        gm->currentKilledEnemy = 0;
        gm->currentKilledBoss = 0;
        gm->currentState = state;
    }
    // The bonus of a battle without kills that reached `wavesDone`: (w + 1) x R0.
    int WaveBonus(int wavesDone) {
        return (wavesDone + 1) * engine::RoundToInt(gm->dataManager->turretCoinUpgradeData[0].currentValue);
    }
};

TEST_F(ResultViewTest, ALossShowsTheWavesSavesTheBestWaveAndAddsTheBonusOnceHoweverOftenItIsShown) {
    Launch();
    EndBattle(GAME_STATE::GAME_OVER, 3);
    const int waves = static_cast<int>(Waves().levelData[0].listEnemyWave.size());
    Result().ShowView();
    Result().ShowView();  // the turret's fall and a stale routine both show it
    Settle();
    EXPECT_TRUE(Shown(&Result()));
    EXPECT_EQ(Result().Waves(), 3);
    EXPECT_EQ(Result().WaveCount(), waves);
    EXPECT_EQ(gm->goldInGame, 100 + WaveBonus(3)) << "one battle end settles once";
    EXPECT_EQ(gm->bestWave, 3);
    EXPECT_EQ(store_->GetInt("BestWave"), 3);
    EXPECT_EQ(gm->currentWorld, 0) << "a loss replays the world";
}

TEST_F(ResultViewTest, TheBestWaveIsTheSavedOneUnlessTheBattleReachedAtLeastAsFar) {
    struct Case {
        int saved, reached, best;
    } cases[] = {{0, 3, 3}, {3, 3, 3}, {5, 3, 5}, {2, 7, 7}};
    for (const Case& c : cases) {
        LaunchWith([&](engine::SettingsStore& s) { s.SetInt("BestWave", c.saved); });
        EndBattle(GAME_STATE::GAME_OVER, c.reached);
        Result().ShowView();
        EXPECT_EQ(gm->bestWave, c.best) << "saved " << c.saved << ", reached " << c.reached;
        EXPECT_EQ(store_->GetInt("BestWave"), c.best) << "saved " << c.saved << ", reached " << c.reached;
    }
}

TEST_F(ResultViewTest, AWinOpensTheNextWorldOnceAndTheLastWorldIsPlayedAgain) {
    Launch();
    ASSERT_GE(WorldCount(), 2) << "the authored worlds";
    const int waves = static_cast<int>(Waves().levelData[0].listEnemyWave.size());
    EndBattle(GAME_STATE::WIN, waves);
    Result().ShowView();
    Result().ShowView();
    EXPECT_EQ(gm->currentWorld, 1) << "shown twice, the world advances once";
    EXPECT_EQ(store_->GetInt("World"), 1);
    Result().Claim();
    Settle();

    gm->currentWorld = WorldCount() - 1;
    EndBattle(GAME_STATE::WIN, static_cast<int>(Waves().levelData.back().listEnemyWave.size()));
    Result().ShowView();
    EXPECT_EQ(gm->currentWorld, WorldCount() - 1) << "no world past the last";
    EXPECT_EQ(store_->GetInt("World"), WorldCount() - 1);
    Result().Claim();
    Settle();
    EXPECT_EQ(Ui().homeView->homeWorldTxt->text,
              engine::FormatPattern(engine::LocalizationManager::GetText("HOME_WORLD"), WorldCount()))
        << "home shows the last world, which is played again";
}

TEST_F(ResultViewTest, AClaimPaysTheBattleOnceAndGoesHome) {
    Launch();
    EndBattle(GAME_STATE::GAME_OVER, 0, 100, 3);
    Result().ShowView();
    Settle();
    const int coin = gm->goldInGame;
    const int bank = gm->currentGoldBar;
    const int gems = gm->currentGem;
    Result().Claim();
    Result().Claim();  // the view still takes taps while it fades out
    Result().ClaimX2CB();  // and a video that was never asked for pays nothing
    Settle();
    EXPECT_EQ(gm->currentGoldBar, bank + coin);
    EXPECT_EQ(gm->currentGem, gems + 3);
    EXPECT_EQ(store_->GetInt("GoldBar"), bank + coin) << "the banked coin is saved";
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    EXPECT_TRUE(Hidden(&Result()));
    EXPECT_TRUE(Shown(Ui().homeView.get()));

    Result().ShowView();  // a stale routine after the claim
    Settle();
    EXPECT_TRUE(Hidden(&Result())) << "a result paid out is not offered again";
}

TEST_F(ResultViewTest, ADoubleClaimPaysTwiceOverOnlyForAVideoAskedForInThisResult) {
    Launch();
    EndBattle(GAME_STATE::GAME_OVER, 0, 100, 2);
    Result().ShowView();
    Settle();
    const int coin = gm->goldInGame;
    const int bank = gm->currentGoldBar;
    const int gems = gm->currentGem;
    Result().ClaimX2();
    Result().ClaimX2();
    Result().ClaimX2CB();
    Result().ClaimX2CB();  // two taps on the video button, two rewards: paid once
    EXPECT_EQ(gm->currentGoldBar, bank + 2 * coin);
    EXPECT_EQ(gm->currentGem, gems + 4);
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);

    // The next battle's result: a video asked for in the last one pays nothing here.
    EndBattle(GAME_STATE::GAME_OVER, 0, 50, 0);
    Result().ShowView();
    Result().ClaimX2CB();
    EXPECT_TRUE(Result().IsWaiting()) << "no video was asked for in this result";
    EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
}

}  // namespace
}  // namespace game
