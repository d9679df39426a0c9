#include <gtest/gtest.h>

#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/ViewsFixture.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

class RetriveViewTest : public testing::ViewsFixture {
protected:
    RetriveView& Revive() { return *Ui().retriveView; }

    // The turret has fallen with revives left: the offer is open, as the fall routine opens it.
    void Fall(int gems) {
        gm->InitGame();
        gm->enemyGenerator->StopAllCoroutines();
        gm->currentGem = gems;
        gm->currentState = GAME_STATE::GAME_OVER;
        Revive().InitView();
        Revive().ShowView();
        Settle();
    }
};

TEST_F(RetriveViewTest, AGemReviveTakesFiveGemsOnceAndThePlayGoesOn) {
    Launch();
    Fall(5);
    Revive().RetriveByGems();
    Revive().RetriveByGems();  // a second tap while the view fades out
    Settle();
    EXPECT_EQ(gm->currentGem, 0);
    EXPECT_EQ(store_->GetInt("Gem"), 0);
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    EXPECT_TRUE(Hidden(&Revive()));
    EXPECT_FALSE(Revive().IsWaiting());
}

TEST_F(RetriveViewTest, TooFewGemsShowTheNoticeAndLeaveTheOfferOpen) {
    Launch();
    Fall(4);
    Revive().RetriveByGems();
    Seconds(0.3);
    EXPECT_EQ(gm->currentGem, 4);
    EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
    EXPECT_TRUE(Shown(&Revive()));
    EXPECT_TRUE(Revive().IsWaiting());
    EXPECT_GT(Ui().notiView->canvasGroup->alpha, 0.f) << "the notice is up";
}

TEST_F(RetriveViewTest, GivingUpFadesOutOverHalfASecondThenShowsTheResultOnce) {
    Launch();
    Fall(10);
    Revive().Exit();
    Revive().Exit();
    Revive().RetriveByGems();  // the fading view still takes taps; they act on nothing
    Seconds(0.4);
    EXPECT_GT(Revive().canvasGroup->alpha, 0.f) << "still fading";
    EXPECT_TRUE(Hidden(Ui().resultView.get()));
    Seconds(0.2);
    EXPECT_TRUE(Hidden(&Revive()));
    EXPECT_GT(Ui().resultView->canvasGroup->alpha, 0.f) << "the result follows the fade";
    EXPECT_TRUE(Ui().resultView->IsWaiting());
    EXPECT_EQ(gm->currentGem, 10);
    EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
}

TEST_F(RetriveViewTest, AReviveVideoRevivesOnlyWhileItsOfferIsOpen) {
    Launch();
    Fall(0);
    Revive().RetriveByRewardVideoCB();  // no video asked for
    EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);

    Revive().RetriveByRewardVideo();
    Revive().RetriveByRewardVideoCB();
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING) << "a revive without gems";
    EXPECT_EQ(gm->currentGem, 0);

    // The next fall: the player asks for a video, gives up while it loads; it ends afterwards.
    Fall(0);
    Revive().RetriveByRewardVideo();
    Revive().Exit();
    Seconds(0.6);
    Revive().RetriveByRewardVideoCB();
    Settle();
    EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER) << "a finished battle is not revived";
    EXPECT_TRUE(Shown(Ui().resultView.get()));
}

}  // namespace
}  // namespace game
