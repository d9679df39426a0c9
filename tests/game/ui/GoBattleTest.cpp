// The home view's battle button: from home to a running battle with one tap.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/UiFixture.h"

namespace game {
namespace {

// The fixture already has a game running when a test body begins, so the first test can tap at
// once.
class GoBattleTest : public testing::UiFixture {};

TEST_F(GoBattleTest, TheBattleButtonStartsABattleAndMarksTheFirstTwoTutorialStepsDone) {
    ASSERT_EQ(Ui().tutView->finishTut1, 0) << "a fresh installation";
    ASSERT_TRUE(Shown(Ui().homeView.get()));
    Tap("Canvas/HomeView/BattleButton");
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    EXPECT_EQ(store_->GetInt("Tut1"), 1);
    EXPECT_EQ(store_->GetInt("Tut2"), 1);
    EXPECT_EQ(Ui().tutView->finishTut1, 1);
    EXPECT_TRUE(Ui().gameView->settingBtn->activeSelf());
    // The state and the saved steps must be right directly after the tap, while the views get a
    // quarter of a second to change over.
    Seconds(0.25);
    EXPECT_TRUE(Hidden(Ui().homeView.get()));
    EXPECT_TRUE(Hidden(Ui().homeTab.get()));
    EXPECT_TRUE(Hidden(Ui().tutView.get()));
    EXPECT_TRUE(Shown(Ui().gameView.get()));
}

TEST_F(GoBattleTest, ALaterBattleLeavesTheTutorialAsItIs) {
    // Saved before Launch, so that the new game starts with both steps done.
    store_->SetInt("Tut1", 1);
    store_->SetInt("Tut2", 1);
    Launch();
    Seconds(0.3);
    ASSERT_EQ(Ui().tutView->finishTut1, 1);
    Ui().tutView->ShowView();  // whatever step is up stays up
    Seconds(0.25);
    // Called directly instead of tapped, so the tutorial view lying open has no say in whether the
    // battle starts.
    Ui().homeView->GoBattle();
    Seconds(0.25);
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    EXPECT_TRUE(Shown(Ui().tutView.get()));
    EXPECT_TRUE(Shown(Ui().gameView.get()));
}

}  // namespace
}  // namespace game
