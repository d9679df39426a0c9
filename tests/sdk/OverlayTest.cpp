// The SDKs' screens above the game: drawn over the UI, holding the input, taking the focus.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/SdkActions.h"
#include "engine/input/Input.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/UIManager.h"
#include "game/scenes/GameScene.h"
#include "game/platform/PlatformFixture.h"
#include "sdk/ads/AdOverlays.h"

namespace sdk::testing {
namespace {

using game::PeloraAds;

// These tests run the real game scene and put the SDK's rewarded video over it, then look at what
// the game, the input and the drawn frame make of it. Script lines given to the runner play the
// part of the player, and the answers that reach the game are collected in a list. Time moves only
// when a test steps it, so each test shows the ad, steps frames or seconds, acts, and steps again
// before it reads the answer.
class OverlayTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        Frames(1);
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
        runner = std::make_unique<engine::ScriptRunner>(E(), out, err);
        Ready();
    }
    // Clears the error text first, so what a test reads from err after a refused line belongs to
    // that line alone.
    bool Run(const std::string& line) {
        err.str("");
        return runner->RunLine(line, 1);
    }
    // Read from the game's singleton once the scene has been loaded and has run a frame.
    game::GameManager* gm = nullptr;
    // Declared before the runner, which is given both streams: members are destroyed in reverse
    // order, so the streams outlive it.
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptRunner> runner;
};

TEST_F(OverlayTest, WhileAnAdIsUpTheGameHasNeitherFocusNorInput) {
    Answers a;
    PeloraAds::ShowRewarded(a.Callback());
    Frames(1);
    EXPECT_TRUE(gm->isPaused) << "the game lost the focus (and saved)";
    EXPECT_TRUE(engine::Input::captured());

    // The back key goes to the video, which ignores it while it plays: the game does not leave.
    ASSERT_TRUE(Run("key Escape"));
    Frames(2);
    EXPECT_FALSE(E().quitRequested());
    // The tap has to be refused, and the refusal has to name the overlay as the reason.
    EXPECT_FALSE(Run("tap Canvas/HomeView"));
    EXPECT_NE(err.str().find("is covered by the SDK's rewarded overlay"), std::string::npos) << err.str();

    // The skip button, tapped where it is drawn.
    const engine::Rect skip = ads::RewardedVideoOverlay::SkipButton();
    // Taps the centre of the button's rectangle, so the test follows the button if its place or
    // size changes.
    ASSERT_TRUE(Run("tap-at " + std::to_string(skip.x + skip.width / 2) + " " + std::to_string(skip.y + skip.height / 2)));
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }, 2));
    // Comparing the whole list also checks that the game was answered once, with no reward for a
    // skipped video.
    EXPECT_EQ(a.got, std::vector<bool>{false});
    EXPECT_FALSE(gm->isPaused) << "the focus came back";
    EXPECT_FALSE(engine::Input::captured());
}

TEST_F(OverlayTest, TheGameStandsStillBehindAVideoAndGoesOnWhenItCloses) {
    Answers a;
    // Both clocks are read before the ad opens: the scaled one must still show this value
    // afterwards, while the real one must have moved on by the length of the video.
    const float scaledBefore = engine::Time::time();
    const float realBefore = engine::Time::realtimeSinceStartup();
    PeloraAds::ShowRewarded(a.Callback());
    Seconds(ads::AdNetwork::kRewardedSeconds + 1.0);  // watched to the end
    EXPECT_TRUE(E().paused()) << "a full-screen ad pauses the application";
    EXPECT_FLOAT_EQ(engine::Time::time(), scaledBefore) << "no game time passes behind the video";
    EXPECT_GT(engine::Time::realtimeSinceStartup(), realBefore + ads::AdNetwork::kRewardedSeconds);
    EXPECT_TRUE(a.got.empty()) << "the game hears of the reward only when it runs again";

    // The ended video stays up until it is closed, so the answer can come only after this key.
    ASSERT_TRUE(Run("key Escape"));  // closes the ended video
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }, 2));
    EXPECT_FALSE(E().paused());
    EXPECT_EQ(a.got, std::vector<bool>{true});
    Frames(2);
    EXPECT_GT(engine::Time::time(), scaledBefore) << "the game runs again";
}

TEST_F(OverlayTest, AFourTimesOfferWatchedToTheEndPaysThoughTheVideoOutlastsItsCountdown) {
    game::GameView& hud = *gm->uiManager->gameView;
    gm->uiManager->homeView->GoBattle();
    Seconds(0.5);
    // A round amount that makes the result easy to check: 100 taken four times is the 400 expected
    // below.
    gm->goldInGame = 100;
    hud.timerGoldRW = hud.rwCoinTimerRandomValue();
    Frames(1);
    ASSERT_TRUE(hud.coinX4Random->activeSelf());
    // About six of the ten seconds remain, so the offer would run out during the video if its
    // countdown kept going.
    Seconds(4);  // part of the offer's ten seconds is gone
    ASSERT_TRUE(hud.coinX4Random->activeSelf());
    hud.GetX4Gold();
    Seconds(ads::AdNetwork::kRewardedSeconds + 1.0);  // longer than what is left of the offer
    ASSERT_TRUE(Run("key Escape"));                  // closes the ended video
    Frames(3);
    EXPECT_EQ(gm->goldInGame, 400) << "the offer waited behind the video, as on a phone";
    EXPECT_FALSE(hud.coinX4Random->activeSelf());
}

TEST_F(OverlayTest, TheOverlayIsDrawnAboveTheGamesCanvases) {
    PeloraAds::ShowRewarded(Answers{}.Callback());
    Frames(1);
    engine::RenderHub* hub = engine::RenderHub::Current();
    ASSERT_NE(hub, nullptr);
    // Brings the draw list up to date before its commands are read.
    hub->Rebuild();
    const auto& commands = hub->drawList().commands();
    // Signed, because -1 stands for "not found" and 0 is a valid position in the list.
    ptrdiff_t skipLabel = -1, lastGameText = -1;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind != engine::DrawCommand::Kind::Text) continue;
        if (commands[i].text.text == "跳过") skipLabel = static_cast<ptrdiff_t>(i);
        else if (skipLabel < 0 && commands[i].text.font != style::kFont) lastGameText = static_cast<ptrdiff_t>(i);
    }
    ASSERT_GE(skipLabel, 0) << "the skip button is drawn";
    EXPECT_GT(skipLabel, lastGameText);
}

TEST_F(OverlayTest, AVideoPlayedToItsEndEarnsAndThenCloses) {
    Answers a;
    PeloraAds::ShowRewarded(a.Callback());
    // Only the first 25 characters are compared, the exact length of the expected text, so the
    // rest of the message may vary.
    EXPECT_EQ(engine::SdkActions::Run("ad.close", {}).substr(0, 25), "the close button shows on");
    Seconds(ads::AdNetwork::kRewardedSeconds + 0.5);  // the countdown runs out on its own
    EXPECT_NE(engine::SdkActions::Run("ad.skip", {}), "") << "an ended video cannot be skipped";
    ASSERT_TRUE(Run("key Escape"));  // the back key closes it now
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }, 2));
    EXPECT_EQ(a.got, std::vector<bool>{true}) << "earned";
    EXPECT_FALSE(E().quitRequested()) << "the back key closed the ad, it did not reach the game";
}

}  // namespace
}  // namespace sdk::testing
