#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/HomeView.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class TutViewTest : public testing::ViewsFixture {
protected:
    TutView& Tut() { return *Ui().tutView; }
    void Flags(int t1, int t2, int t3, int t4) {
        EXPECT_EQ(store_->GetInt("Tut1"), t1);
        EXPECT_EQ(store_->GetInt("Tut2"), t2);
        EXPECT_EQ(store_->GetInt("Tut3"), t3);
        EXPECT_EQ(store_->GetInt("Tut4"), t4);
    }
};

TEST_F(TutViewTest, AFreshInstallationIsGuidedThroughTheFourStepsOnce) {
    Launch();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "step 1 over home";
    EXPECT_TRUE(Hidden(Ui().homeTab.get())) << "the tab bar waits for the first battle";

    Ui().homeView->GoBattle();
    Ui().homeView->GoBattle();  // a second tap while home fades out starts nothing more
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    Flags(1, 1, 0, 0);  // step 2 counts as done once it has started
    Seconds(1.8);
    EXPECT_TRUE(Shown(&Tut())) << "two seconds into the battle, step 2";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut())) << "for three seconds";
    EXPECT_EQ(Tut().finishTut2, 1);

    gm->BackToHome();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "the first return home, step 3";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut()));
    Flags(1, 1, 1, 0);

    Ui().homeTab->ChooseFactory();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "the first visit to the factory, step 4";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut()));
    Flags(1, 1, 1, 1);

    // Never again, in this run or after a restart.
    Ui().homeTab->ChooseHome();
    Ui().homeView->GoBattle();
    Seconds(3.0);
    gm->BackToHome();
    Ui().homeTab->ChooseFactory();
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    Launch();
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    EXPECT_TRUE(Shown(Ui().homeTab.get()));
}

TEST_F(TutViewTest, StepsThreeAndFourCountOnlyOnceTheyHaveBeenShownInFull) {
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("Tut1", 1);
        s.SetInt("Tut2", 1);
    });
    gm->InitGame();
    gm->BackToHome();
    Seconds(1.0);
    Crash();  // during step 3's three seconds
    Launch();
    gm->InitGame();
    gm->BackToHome();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "step 3 again on the next return home";
}

}  // namespace
}  // namespace game
