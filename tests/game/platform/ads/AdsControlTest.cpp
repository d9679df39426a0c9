// The reward policy: the reward dispatch to the views, and the interstitial guard and cooldown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/SdkActions.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"
#include "game/platform/PlatformFixture.h"

namespace sdk::testing {
namespace {

using game::AdsControl;
using game::PeloraAds;
using Type = AdsControl::REWARD_TYPE;

// Every test starts from a fresh launch with one AdsControl, and its two events append to `events`
// in the order they are raised, so a test can check order and count with one comparison.
class AdsControlTest : public PlatformFixture {
protected:
    // The base SetUp has to come first: it builds the engine that CreateInstance then works in.
    void SetUp() override {
        PlatformFixture::SetUp();
        ads = AdsControl::CreateInstance();
        ads->OnUserEarnedRewardEvent.AddListener([this] { events.push_back("earned"); });
        ads->OnAdClosedEvent.AddListener([this] { events.push_back("closed"); });
    }
    // Some real time into the run, so that a battle start lies well after zero.
    void Later() { Seconds(100); }
    void Interstitial() { ads->ShowInterstital(); }
    // Returns false when the request put no overlay on screen. Otherwise the video is watched to
    // its end, and the half second of stepping lets the reward and the closing arrive before the
    // caller checks. Call it once a rewarded video is ready.
    bool Watched(Type type) {
        ads->ShowRewardedAd(type);
        if (!sdks->overlays().Top()) return false;
        EXPECT_EQ(engine::SdkActions::Run("ad.watch", {}), "");
        Seconds(0.5);
        return true;
    }
    // The type is used directly as an index, so pass only the named reward types.
    int Paid(Type type) const { return ads->rewardsPaid[static_cast<size_t>(type)]; }

    AdsControl* ads = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdsControlTest, BeforeAnyBattleTheFirstInterstitialPassesBothChecks) {
    Later();
    Interstitial();
    // The stamp shows that the request got past both the battle guard and the cooldown. Without
    // consent nothing can be shown, so the bridge's skip line is the sign that it was reached.
    EXPECT_FLOAT_EQ(AdsControl::lastInterstitialTime, static_cast<float>(Now()));
    EXPECT_TRUE(log.Contains("[PeloraAds] 插屏跳过（未配置/未同意/未初始化）")) << "handed on to the bridge";
}

TEST_F(AdsControlTest, TheGameStartGuardBlocksTheFirstMinuteOfABattle) {
    Later();
    AdsControl::MarkGameStart();
    EXPECT_TRUE(log.Contains("[AdsControl] Game start marked, interstitial blocked for 60s"));
    // Moving the start back stands in for waiting. 59.94 is still under 60 and prints as 59.9,
    // whereas 59.96 would be blocked too but print as 60.0.
    AdsControl::gameStartTime = static_cast<float>(Now()) - 59.94f;
    Interstitial();
    EXPECT_TRUE(log.Contains("[AdsControl] Interstitial blocked: 59.9s since game start, need 60s"));
    EXPECT_EQ(AdsControl::lastInterstitialTime, -999.f) << "a blocked request does not use up the cooldown";

    // The limit itself passes: a full 60 seconds since the start is enough.
    AdsControl::gameStartTime = static_cast<float>(Now()) - 60.0f;
    Interstitial();
    EXPECT_FLOAT_EQ(AdsControl::lastInterstitialTime, static_cast<float>(Now()));
}

TEST_F(AdsControlTest, TheCooldownIsStampedWhenItPassesWhateverFollows) {
    PeloraAds::Configure(game::AdConfig::Off());
    Later();
    Interstitial();
    EXPECT_TRUE(log.Contains("[AdsControl] Interstitial skipped: SDK removed"));
    const float stamp = AdsControl::lastInterstitialTime;
    EXPECT_FLOAT_EQ(stamp, static_cast<float>(Now())) << "stamped although nothing could be shown";

    // Neither the game speed nor a pause changes the windows: they are real time.
    engine::Time::SetTimeScale(2.f);
    // Thirty real seconds leave 60 - 30 = 30 of the cooldown. Counted in game time at double
    // speed, 60 would have gone by and the next request would pass.
    Seconds(30);
    engine::Time::SetTimeScale(1.f);
    Interstitial();
    EXPECT_TRUE(log.Contains("[AdsControl] Interstitial cooldown: 30.0s remaining"));
    // A refused request must not renew the stamp, or the cooldown would start over here and the
    // request 30 seconds later would be refused as well.
    EXPECT_EQ(AdsControl::lastInterstitialTime, stamp);
    Seconds(30);
    Interstitial();
    EXPECT_GT(AdsControl::lastInterstitialTime, stamp);
}

TEST_F(AdsControlTest, WithoutConsentARewardIsRefusedAndNobodyIsPaid) {
    ads->ShowRewardedAd(Type::RETRIVE);
    // The requested type is recorded even though the request is refused.
    EXPECT_EQ(ads->currentRWType, Type::RETRIVE);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[AdsControl] 隐私未同意或广告未配置，不发放激励奖励: RETRIVE"));
    EXPECT_TRUE(log.Contains("[PeloraAds] 隐私政策未同意，SDK 初始化挂起")) << "the init is started";
    EXPECT_TRUE(ads->IsRewardedVideoAvailable()) << "offered whatever the state";
    // Time for a late payment or event to show up, if there were one.
    Seconds(10);
    EXPECT_EQ(Paid(Type::RETRIVE), 0);
    EXPECT_TRUE(events.empty());
}

// Each reward type reaches the completion method of its own view, once, and raises the two events.
TEST_F(AdsControlTest, AnEarnedRewardIsPaidByItsViewOnce) {
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow(game::kGameSceneName);
    Frames(1);
    ASSERT_NE(game::GameManager::instance, nullptr);
    Ready();
    for (Type type : {Type::GEMS_REWARD, Type::X2GOLD_GAME_OVER, Type::X2GOLD_CHEST, Type::X4_COIN, Type::RETRIVE}) {
        SCOPED_TRACE(AdsControl::Name(type));
        events.clear();
        // Showing a video uses it up, so each round waits for the next one to load.
        ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
        ASSERT_TRUE(Watched(type));
        // Payments add up over the rounds: after X2GOLD_CHEST the first three types stand at 1,
        // X4_COIN and RETRIVE still at 0. The comparison needs both lists to follow the enum's
        // order.
        for (Type other : {Type::GEMS_REWARD, Type::X2GOLD_GAME_OVER, Type::X2GOLD_CHEST, Type::X4_COIN, Type::RETRIVE})
            EXPECT_EQ(Paid(other), other <= type ? 1 : 0) << AdsControl::Name(other);
        EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
    }
    // A skipped video pays nothing and raises nothing.
    events.clear();
    ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
    ads->ShowRewardedAd(Type::GEMS_REWARD);
    ASSERT_EQ(engine::SdkActions::Run("ad.skip", {}), "");
    Seconds(0.5);
    // This 1 is left from the first round of the loop; the skipped video added nothing.
    EXPECT_EQ(Paid(Type::GEMS_REWARD), 1);
    EXPECT_TRUE(events.empty());
}

// A video that pays nothing tells the asker whether one was on screen: closed early, or none to
// show (no consent, no fill); the views put up their notice with it.
TEST_F(AdsControlTest, AVideoThatPaysNothingTellsTheAskerWhetherOneWasShown) {
    std::vector<std::string> heard;
    const auto ask = [&] {
        ads->ShowRewardedAd(Type::GEMS_REWARD, [&](bool shown) { heard.push_back(shown ? "shown" : "none"); });
    };
    ask();
    EXPECT_EQ(heard, (std::vector<std::string>{"none"})) << "without consent, at once";

    Ready();
    ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
    heard.clear();
    ask();
    ASSERT_EQ(engine::SdkActions::Run("ad.skip", {}), "");
    Seconds(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown"})) << "closed before its end";

    ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
    // Turned off while a loaded video is waiting, so the next request can still show that one.
    ASSERT_EQ(engine::SdkActions::Run("ad.fill", {"off"}), "");  // the video after this one never loads
    heard.clear();
    ask();
    ASSERT_EQ(engine::SdkActions::Run("ad.watch", {}), "");
    Seconds(0.5);
    EXPECT_TRUE(heard.empty()) << "an earned reward is the view's to show";

    ask();
    // With consent given, the refusal is not immediate as it was at first: the request waits for a
    // video to load, and four seconds outlast that wait.
    Seconds(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"none"})) << "none loaded within the wait";
}

TEST_F(AdsControlTest, ARewardWithoutItsViewOrOfAnUnknownTypeStillRaisesTheEvents) {
    Ready();  // no battle scene: no game manager, no views
    ASSERT_TRUE(Watched(Type::X4_COIN));
    // The count follows the view's completion, not the earning of the reward, so it stays at 0
    // while both events are still raised.
    EXPECT_EQ(Paid(Type::X4_COIN), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));

    ASSERT_TRUE(StepUntil([] { return game::PeloraAds::IsRewardedReady(); }));
    events.clear();
    // A value outside the named types. Only the events are checked, as Paid would index with it.
    ASSERT_TRUE(Watched(static_cast<Type>(7)));
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
}

TEST_F(AdsControlTest, OneInstanceIsKeptAcrossScenes) {
    engine::Ref<AdsControl> second = AdsControl::CreateInstance();
    // The second copy is gone by the end of this frame, which the reference shows by turning
    // false.
    Frames(1);
    EXPECT_EQ(AdsControl::Instance(), ads);
    EXPECT_FALSE(second) << "the second copy removed itself";
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_EQ(AdsControl::Instance(), ads);

    EXPECT_TRUE(ads->CanShowAds());
    ads->RemoveAds(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("removeAds"), 1);
    EXPECT_FALSE(ads->CanShowAds());
    ads->RemoveAds(false);
    EXPECT_TRUE(ads->CanShowAds());
}

}  // namespace
}  // namespace sdk::testing
