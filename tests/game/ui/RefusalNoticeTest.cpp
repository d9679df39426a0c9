// What answers with nothing else answers with a notice: a video that paid nothing, the sidebar's
// action that cannot run here, the rate button without a store page, a shortage named by the
// currency that is short. The battle scene against the emulated SDKs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/automation/SdkActions.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/platform/PlatformFixture.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/SettingView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"

namespace sdk::testing {
namespace {

// Puts one battle scene through a table of refused actions and checks after each that the notice
// on screen carries the expected text. SetUp builds the scene and takes gm from its singleton; the
// actions then call the views directly or steer the emulated ads through SdkActions. The cases
// share one scene, one game manager and one ad state, so whatever a case leaves behind is what the
// next one starts with.
class RefusalNoticeTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        game::AdsControl::CreateInstance();
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        Frames(1);
        gm = game::GameManager::instance;
        // A fatal failure in SetUp makes gtest skip the test body, so Ui() is not reached with a
        // null gm.
        ASSERT_NE(gm, nullptr);
    }
    game::UIManager& Ui() { return *gm->uiManager; }
    // The notice up with the text of `key`.
    ::testing::AssertionResult NoticeSays(const char* key) {
        const game::NotifyView& notice = *Ui().notiView;
        const std::string want = engine::LocalizationManager::GetText(key);
        if (notice.contentTxt->text != want) return ::testing::AssertionFailure() << "it says " << notice.contentTxt->text;
        // The right text is not enough, since a notice that has faded out can still hold it; the
        // alpha tells one on screen from a leftover.
        if (!(notice.canvasGroup->alpha > 0.f)) return ::testing::AssertionFailure() << "it is not shown";
        return ::testing::AssertionSuccess();
    }

    game::GameManager* gm = nullptr;
};

TEST_F(RefusalNoticeTest, EveryRefusalAnswersWithANoticeThatNamesIt) {
    Ready();
    Ui().homeTab->ChooseStore();
    // The order matters: the second case turns ad fill off and nothing here turns it on again, so
    // a case that needs a fresh video has to stand before it.
    const struct {
        const char* what;
        const char* key;
        std::function<void()> act;
    } cases[] = {
        {"a video closed early", "NOTICE_VIDEO_SKIPPED",
         [this] {
             // A failed ASSERT returns from this lambda only; the loop below still goes on to
             // check the notice.
             ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
             Ui().storeView->GetFreeGems();
             Frames(2);
             ASSERT_EQ(engine::SdkActions::Run("ad.skip", {}), "");
             Seconds(0.3);
         }},
        {"no video to show", "NOTICE_NO_VIDEO",
         [this] {
             ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
             // Fill goes off only once a video is ready: GetFreeGems uses that one up, and
             // GetX4Gold then finds none.
             ASSERT_EQ(engine::SdkActions::Run("ad.fill", {"off"}), "");
             Ui().storeView->GetFreeGems();
             Frames(2);
             ASSERT_EQ(engine::SdkActions::Run("ad.watch", {}), "");  // the last video loaded
             Seconds(0.5);
             Ui().gameView->coinX4Random->SetActive(true);
             Ui().gameView->GetX4Gold();
             Seconds(3.2);
         }},
        {"the sidebar's action", "NOTICE_SIDEBAR_UNAVAILABLE",
         [] { engine::FindObjectOfType<game::AddSidebarPanel>(true)->OnAddToSidebarButtonClick(); }},
        {"the rate button", "NOTICE_NO_STORE_PAGE", [this] { Ui().settingView->Rate(); }},
        {"the board short of coin", "ALERT_LACK_COIN",
         [this] {
             gm->InitGame();
             // Zeroed after InitGame, so no starting coin is left to pay for the row.
             gm->goldInGame = 0;
             Ui().gameView->mainBoard->VisibleRows(game::MainBoard::Tab::ATK).front()->ProcessUpgradeItem();
         }},
        {"the store short of gems", "ALERT_LACK_GEM",
         [this] {
             gm->currentGem = 0;
             Ui().storeView->OpenChest();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seconds(1.5);  // the last notice has gone
        c.act();
        Frames(6);
        EXPECT_TRUE(NoticeSays(c.key));
    }
}

}  // namespace
}  // namespace sdk::testing
