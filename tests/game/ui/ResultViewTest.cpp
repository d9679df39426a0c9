#include <gtest/gtest.h>

#include <string>

#include "engine/math/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/ResultView.h"
#include "game/ui/ViewsFixture.h"
#include "game/ui/widgets/CountUp.h"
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
    // The number a label shows.
    static int Figure(const engine::Ref<engine::ui::Text>& label) { return std::stoi(label->text); }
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

// A won world and a lost battle are told apart at a glance: title, ribbon and picture.
TEST_F(ResultViewTest, AWinAndALossLookDifferent) {
    Launch();
    const struct {
        GAME_STATE state;
        const char* title;
        const char* ribbon;
        const char* picture;
        bool rays;
    } cases[] = {
        {GAME_STATE::WIN, "RESULT_WIN", "ui_header", "trophy", true},
        {GAME_STATE::GAME_OVER, "LAB_FINISH", "ui_header_gray", "result_defeat", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EndBattle(c.state, 2);
        Result().ShowView();
        Settle();
        EXPECT_EQ(Result().finishTxt->text, engine::LocalizationManager::GetText(c.title));
        EXPECT_EQ(Result().ribbon->sprite, c.ribbon);
        EXPECT_EQ(Result().picture->sprite, c.picture);
        EXPECT_EQ(Result().rays->gameObject()->activeSelf(), c.rays);
        Result().Claim();
        Settle();
    }
    EXPECT_NE(engine::LocalizationManager::GetText("RESULT_WIN"), engine::LocalizationManager::GetText("LAB_FINISH"));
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

// The battle screen behind the result counts the battle's coin and gems, the bonus as soon as the
// result adds it, and the bank once it is claimed.
TEST_F(ResultViewTest, TheHudBehindTheResultCountsTheBonusAndAfterTheClaimTheBank) {
    Launch();
    EndBattle(GAME_STATE::GAME_OVER, 2, 100, 1);
    gm->currentKilledEnemy = 50;  // a gem bonus too
    GameView& hud = *Ui().gameView;
    Result().ShowView();
    Settle();
    ASSERT_GT(gm->gemsInGame, 1) << "the fixture's kills earn gems";
    EXPECT_EQ(gm->goldInGame, 100 + WaveBonus(2));
    EXPECT_EQ(Figure(hud.goldBarTxt), gm->currentGoldBar + gm->goldInGame);
    EXPECT_EQ(Figure(hud.gemTxt), gm->currentGem + gm->gemsInGame);

    Result().Claim();
    EXPECT_EQ(Figure(hud.goldBarTxt), gm->currentGoldBar);
    EXPECT_EQ(Figure(hud.gemTxt), gm->currentGem);
}

// After a win the allies still circle and kill what is left of the last wave; each kill's coin
// arrives a little later. The result shows it in the frame it is credited, so whenever the
// player taps, the claim pays the amount on the screen.
TEST_F(ResultViewTest, AnAllysKillAfterTheEndShowsOnTheResultAndTheClaimPaysWhatItShows) {
    Launch();
    EndBattle(GAME_STATE::WIN, static_cast<int>(Waves().levelData[0].listEnemyWave.size()));
    Result().ShowView();
    Settle();
    const int atTheEnd = Figure(Result().goldValueTxt);
    ASSERT_EQ(atTheEnd, gm->goldInGame);

    Fireball& ally = *gm->fireBallManager->fireBallList.at(0);
    ally.degreesPerSecond = 0.f;
    gm->fireBallManager->ShowFireBall(1);
    engine::GameObject* left = engine::Instantiate(EnemyTemplates().at(EnemyKind::Walker), ally.transform()->position(), 0.f);
    gm->enemyList.emplace_back(left);
    auto* enemy = left->GetComponent<EnemyController>();
    enemy->InitEnemy();
    enemy->HP = 0.001f;  // one touch kills it

    for (int frame = 0; frame < 120 && gm->goldInGame == atTheEnd; ++frame) Frames(1);
    ASSERT_GT(gm->goldInGame, atTheEnd) << "the ally's kill paid its coin";
    EXPECT_EQ(Figure(Result().goldValueTxt), gm->goldInGame) << "shown in the frame it is credited";
    Seconds(widgets::CountUp::kCountSeconds);
    EXPECT_EQ(Figure(Ui().gameView->goldBarTxt), gm->currentGoldBar + gm->goldInGame) << "the battle screen counted to it";

    const int bank = gm->currentGoldBar;
    const int shown = Figure(Result().goldValueTxt);
    Result().Claim();
    EXPECT_EQ(gm->currentGoldBar, bank + shown);
}

}  // namespace
}  // namespace game
