// The ad bridge against the emulated ad-mediation SDK: consent, init, loads and their retries, the
// keep-alive pass, rewarded and interstitial shows.
#include <gtest/gtest.h>

#include "engine/automation/SdkActions.h"
#include "engine/scene/SceneManager.h"
#include "game/platform/PlatformFixture.h"

namespace sdk::testing {
namespace {

using game::PeloraAds;
// Tolerance of the timing checks: a wait measured in real time can only be seen to end on a frame,
// so it may come out this much off, and 1e-6 on top absorbs rounding.
constexpr double kFrame = 1.0 / 60.0;

// The tests take an empty answer as success; any other text fails the assertion and appears in its
// message.
std::string Act(const std::string& action, std::vector<std::string> args = {}) {
    return engine::SdkActions::Run(action, args);
}

class PeloraAdsTest : public PlatformFixture {
protected:
    // Ready, then the rewarded slot emptied by a playback error (which loads nothing new).
    void EmptyRewardedSlot() {
        Ready();
        Answers a;
        PeloraAds::ShowRewarded(a.Callback());
        ASSERT_EQ(Act("ad.error"), "");
        // The callback writes into a, so the answer has to arrive before a goes out of scope.
        ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }));
        const auto s = PeloraAds::State();
        // A load still in flight would have been timed before the caller set its fixedDelay, and
        // would fill the slot at a moment the test did not choose.
        ASSERT_FALSE(s.rewardedLoaded || s.rewardedLoading || s.rewardedShowing);
    }
};

TEST_F(PeloraAdsTest, WithTheTodoApplicationIdEverythingIsOff) {
    PeloraAds::Configure(game::AdConfig::Off());
    // Consent is given so that its absence cannot be what keeps the SDK off.
    Consent();
    Answers a;
    PeloraAds::ShowRewarded(a.Callback());
    EXPECT_EQ(a.got, std::vector<bool>{false}) << "answered at once";
    PeloraAds::ShowInterstitial();
    EXPECT_TRUE(log.Contains("[PeloraAds] 插屏跳过（未配置/未同意/未初始化）"));
    PeloraAds::EnsureInitialized();
    // Longer than the 30 s between keep-alive passes, so a periodic pass has had its chance to
    // start the SDK before Tick is called directly.
    Seconds(35);
    PeloraAds::Tick();
    EXPECT_EQ(Ads().initState(), ads::AdNetwork::InitState::None) << "the SDK was never called";
    EXPECT_FALSE(PeloraAds::State().initStarted);
    EXPECT_FALSE(PeloraAds::PeloraAdDriver::instance) << "no driver was made";
}

TEST_F(PeloraAdsTest, WithoutConsentTheInitWaitsOnceAndStartsWithinASecondOfConsent) {
    const char* suspended = "[PeloraAds] 隐私政策未同意，SDK 初始化挂起（同意后自动继续）";
    // The first call starts the wait for consent. The later two must join it, or each would start
    // an init of its own once the consent is there.
    PeloraAds::EnsureInitialized();
    PeloraAds::EnsureInitialized();
    Seconds(5);
    PeloraAds::EnsureInitialized();
    EXPECT_EQ(Count(suspended), 1u);
    EXPECT_EQ(Ads().initState(), ads::AdNetwork::InitState::None);

    Consent();
    const double consentAt = Now();
    // Nobody calls EnsureInitialized after the consent, so the pending wait has to notice it by
    // itself. The check below gives it 1 s plus the frame on which it looks.
    const double found = NextLog("[PeloraAds] 检测到隐私已同意，开始初始化 SDK", 5);
    ASSERT_GT(found, 0);
    EXPECT_LE(found - consentAt, 1.0 + kFrame);
    EXPECT_EQ(Count("[PeloraAds] SDK 初始化请求已发出，AppId=5208391746023158417"), 1u);
    EXPECT_TRUE(StepUntil([] { return PeloraAds::State().sdkReady; }, 5));
    EXPECT_EQ(Count("[PeloraAds] 检测到隐私已同意"), 1u) << "one wait only";
}

TEST_F(PeloraAdsTest, FailedLoadsRetryAfter2_4And8SecondsThenWaitForTheKeepAlive) {
    // Set before the init, so that it times the loads started as soon as the SDK is ready.
    Ads().switches.fixedDelay = 0.5;
    Consent();
    PeloraAds::EnsureInitialized();  // the init's outcome is drawn now; the loads' when they start
    sdks->SetNetworkUp(false);

    const char* failed = "[PeloraAds] 激励视频加载失败 code=-8";
    const char* requested = "[PeloraAds] 激励视频加载请求已发出: 3f9c2a7e6b1d4c58a0e7f21b9d6c4e83";
    double failedAt = NextLog(failed, 5);
    ASSERT_GT(failedAt, 0);
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励视频将在 2s 后重试（第 1 次）"));
    // Each delay runs from a failure to the next request, so failedAt moves on at the end of every
    // turn and the time a load takes is not counted. With 0.5 s per load and the first failure at
    // 0, the requests go out at 2, 6.5 and 15 s, and the last failure comes at 15.5 s.
    for (double delay : {2.0, 4.0, 8.0}) {
        const double retriedAt = NextLog(requested, 20);
        ASSERT_GT(retriedAt, 0) << "retry after " << delay << " s";
        EXPECT_NEAR(retriedAt - failedAt, delay, kFrame + 1e-6) << "retry after " << delay << " s";
        failedAt = NextLog(failed, 5);
    }
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励视频将在 8s 后重试（第 3 次）"));
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励视频重试耗尽，放弃（等待巡检或下次点击）"));
    EXPECT_TRUE(log.Contains("[PeloraAds] 插屏重试耗尽，放弃"));

    // Nothing loaded and the network down: the requester hears false after 3.0 s of real time.
    Answers a;
    // The rewarded retries are used up here, so none of them can fill the slot during this wait.
    const double askedAt = Now();
    PeloraAds::ShowRewarded(a.Callback());
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }, 10));
    EXPECT_EQ(a.got, std::vector<bool>{false});
    EXPECT_NEAR(Now() - askedAt, 3.0, kFrame + 1e-6);
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励等待超时"));

    // The network is back: the next keep-alive pass (every 30 s of real time) loads both slots.
    sdks->SetNetworkUp(true);
    // With a pass every 30 s, a window of 31 s holds at least one wherever it starts.
    const double passAt = NextLog("[PeloraAds] 巡检：补加载激励广告", 31);
    ASSERT_GT(passAt, 0);
    EXPECT_NEAR(passAt - PeloraAds::State().lastKeepAlive, 0.0, 1e-3);
    // No frame runs between finding the rewarded line and this check, so the interstitial slot was
    // served by then too.
    EXPECT_TRUE(log.Contains("[PeloraAds] 巡检：补加载插屏"));
    EXPECT_TRUE(StepUntil([] { return PeloraAds::State().rewardedLoaded && PeloraAds::State().interstitialLoaded; }, 5));
    // The delay doubles with the retry number (2, 4, 8 s) and the third retry is the last. A count
    // left at 3 would give the next failed load no retry at all.
    EXPECT_EQ(PeloraAds::State().rewardedRetry, 0) << "a load that succeeds resets the retries";
}

// The wait checks at 0.0, 0.2, ... 2.8 s (15 checks, the sum in single precision) and gives up
// when the fifteenth wait ends at 3.0 s: a video loaded just before 2.8 s is shown, one loaded
// after it is not.
TEST_F(PeloraAdsTest, TheRewardedWaitChecksFifteenTimesUpTo2_8Seconds) {
    // The request itself starts the load, so both delays count from askedAt. 2.7 s falls between
    // the checks at 2.6 and 2.8 s; 2.85 s falls after the last check but before the wait ends at
    // 3.0 s.
    for (const auto& [loadDelay, shown] : {std::pair{2.7, true}, std::pair{2.85, false}}) {
        SCOPED_TRACE(loadDelay);
        EmptyRewardedSlot();
        // Set after the slot is emptied, so it times the load of the request below and not those
        // that Ready waits for.
        Ads().switches.fixedDelay = loadDelay;
        Answers a;
        const double askedAt = Now();
        PeloraAds::ShowRewarded(a.Callback());
        // A show gives no answer until the video ends and a timeout never shows one, so the step
        // has to stop on whichever comes first.
        ASSERT_TRUE(StepUntil([&] { return !a.got.empty() || PeloraAds::State().rewardedShowing; }, 10));
        if (shown) {
            EXPECT_NEAR(Now() - askedAt, 2.8, kFrame + 1e-6) << "shown by the check at 2.8 s";
            ASSERT_EQ(Act("ad.watch"), "");
            ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }));
            EXPECT_EQ(a.got, std::vector<bool>{true});
        } else {
            EXPECT_EQ(a.got, std::vector<bool>{false});
            EXPECT_NEAR(Now() - askedAt, 3.0, kFrame + 1e-6);
            EXPECT_TRUE(PeloraAds::IsRewardedReady()) << "the video came too late, and waits for the next request";
        }
        // The first case leaves the next video loading and the second leaves one loaded, so the
        // next turn needs a fresh launch to start from.
        Launch();
    }
}

TEST_F(PeloraAdsTest, AVideoWatchedToItsEndIsReportedOnceAndTheNextOneLoadsAtOnce) {
    Ready();
    Answers a;
    ASSERT_TRUE(PeloraAds::IsRewardedReady());
    PeloraAds::ShowRewarded(a.Callback());
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励展示"));
    // Counted while the video is on screen, so the loads made by Ready are already in the number
    // and the rise below belongs to the end of this video.
    const size_t requests = Count("激励视频加载请求已发出");
    ASSERT_EQ(Act("ad.watch"), "");
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }));
    EXPECT_EQ(a.got, std::vector<bool>{true});
    // StepUntil stops on the frame that brings the answer, so a request made any later would not
    // be counted yet.
    EXPECT_EQ(Count("激励视频加载请求已发出"), requests + 1) << "the next video is asked for in the same frame";
    EXPECT_TRUE(PeloraAds::State().rewardedLoading);
    Seconds(20);
    EXPECT_EQ(a.got, std::vector<bool>{true}) << "reported once";
}

TEST_F(PeloraAdsTest, SkippingOrAPlaybackErrorEarnsNothing) {
    Ready();
    Answers skipped;
    PeloraAds::ShowRewarded(skipped.Callback());
    Seconds(5);  // part of the video
    ASSERT_EQ(Act("ad.skip"), "");
    ASSERT_TRUE(StepUntil([&] { return !skipped.got.empty(); }));
    EXPECT_EQ(skipped.got, std::vector<bool>{false});

    // After a skip the slot fills again with no request from the test, unlike after the playback
    // error below.
    ASSERT_TRUE(StepUntil([] { return PeloraAds::IsRewardedReady(); }));
    Answers failed;
    PeloraAds::ShowRewarded(failed.Callback());
    ASSERT_EQ(Act("ad.error"), "");
    ASSERT_TRUE(StepUntil([&] { return !failed.got.empty(); }));
    EXPECT_EQ(failed.got, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("[PeloraAds] 激励播放错误"));
    // No new load until the keep-alive pass.
    const size_t requests = Count("激励视频加载请求已发出");
    const double passAt = NextLog("[PeloraAds] 巡检：补加载激励广告", 31);
    ASSERT_GT(passAt, 0);
    EXPECT_EQ(Count("激励视频加载请求已发出"), requests + 1);
}

TEST_F(PeloraAdsTest, ASecondRequestDuringAWaitTakesTheCallbackOver) {
    EmptyRewardedSlot();
    Ads().switches.fixedDelay = 1.0;
    Answers first, second;
    PeloraAds::ShowRewarded(first.Callback());
    // Half of the 1 s load: the first request is still waiting and the video has not arrived, so
    // the second one comes in the middle of the wait.
    Seconds(0.5);
    PeloraAds::ShowRewarded(second.Callback());
    ASSERT_TRUE(StepUntil([] { return PeloraAds::State().rewardedShowing; }, 5));
    EXPECT_EQ(Count("[PeloraAds] 激励展示"), 2u) << "one show for this wait (the first came with Ready)";
    ASSERT_EQ(Act("ad.watch"), "");
    // Well past the 3 s limit of a wait, so a leftover wait of the first requester would have
    // given its false by now.
    Seconds(10);
    EXPECT_TRUE(first.got.empty()) << "the displaced requester is never called back";
    EXPECT_EQ(second.got, std::vector<bool>{true});
}

// A request that finds the video loaded shows it at once and ends the wait of the requester it
// displaced: that requester is never answered and never shown a video of its own.
TEST_F(PeloraAdsTest, AVideoShownAtOnceEndsTheWaitItDisplaced) {
    EmptyRewardedSlot();
    Ads().switches.fixedDelay = 0.9;  // lands between two checks of the wait
    Answers waiting, direct;
    PeloraAds::ShowRewarded(waiting.Callback());
    // The load lands at 0.9 s, between the checks at 0.8 and 1.0 s, and stepping stops there: the
    // video is loaded while the wait has not seen it yet.
    ASSERT_TRUE(StepUntil([] { return PeloraAds::State().rewardedLoaded; }, 5));
    ASSERT_FALSE(PeloraAds::State().rewardedShowing);
    PeloraAds::ShowRewarded(direct.Callback());
    // Checked before any frame runs, so the wait must be ended by the direct call itself and not
    // by its own next check.
    EXPECT_FALSE(PeloraAds::State().rewardedWaiting);
    ASSERT_EQ(Act("ad.watch"), "");
    ASSERT_TRUE(StepUntil([&] { return !direct.got.empty(); }));
    // A wait left alive would find this next video and put it on screen, which the overlay check
    // below would catch.
    Seconds(5);  // the next video has loaded meanwhile
    EXPECT_TRUE(sdks->overlays().empty()) << "no video was shown for the displaced requester";
    EXPECT_TRUE(waiting.got.empty());
    EXPECT_EQ(direct.got, std::vector<bool>{true});
}

TEST_F(PeloraAdsTest, AnAdOnScreenIsNeverStackedWithAnother) {
    Ready();
    Answers watching, second;
    PeloraAds::ShowRewarded(watching.Callback());
    // Unlike a request made during a wait, this one must not take the callback over: the viewer of
    // the running video is still owed an answer.
    PeloraAds::ShowRewarded(second.Callback());
    EXPECT_EQ(second.got, std::vector<bool>{false}) << "answered at once";
    EXPECT_TRUE(log.Contains("[PeloraAds] 已有广告在展示，激励请求返回 false"));
    PeloraAds::ShowInterstitial();
    EXPECT_TRUE(log.Contains("[PeloraAds] 已有广告在展示，插屏跳过"));
    // The interstitial is loaded, since Ready fills that slot too, so the ad on screen is what
    // holds it back.
    EXPECT_EQ(Count("插屏展示"), 0u);
    ASSERT_EQ(Act("ad.watch"), "");
    ASSERT_TRUE(StepUntil([&] { return !watching.got.empty(); }));
    EXPECT_EQ(watching.got, std::vector<bool>{true}) << "the video on screen was not disturbed";
}

TEST_F(PeloraAdsTest, AnInterstitialRenderFailureKeepsItsSlotShowingUntilItCloses) {
    Ready();
    PeloraAds::ShowInterstitial();
    EXPECT_TRUE(log.Contains("[PeloraAds] 插屏展示"));
    Frames(2);
    ASSERT_EQ(Act("ad.error"), "");
    Seconds(35);  // the game is paused behind the broken ad: the failure waits for it to run again
    EXPECT_TRUE(PeloraAds::State().interstitialShowing);
    ASSERT_EQ(Act("ad.close"), "");
    ASSERT_TRUE(StepUntil([] { return !PeloraAds::State().interstitialShowing; }, 2));
    EXPECT_TRUE(log.Contains("[PeloraAds] 插屏渲染失败 30001 render failed"));
    // The 35 s above exceed the 30 s between passes, so one can be due as soon as the game runs
    // again. The slot has to count as showing until the close is handled, or that pass would load
    // into it.
    EXPECT_EQ(Count("巡检：补加载插屏"), 0u);
    EXPECT_TRUE(PeloraAds::State().interstitialLoading) << "closing loads the next one";
}

TEST_F(PeloraAdsTest, OddLoadReportsAreHandled) {
    // An error without a readable code logs -1; so does a null error; a null ad is a failure.
    for (const char* quirk : {"raw-error", "null-error", "null-ad"}) {
        SCOPED_TRACE(quirk);
        Ads().switches.fixedDelay = 0.3;
        Consent();
        ASSERT_EQ(Act("ad.quirk", {quirk}), "");
        // The two error quirks change how a failed load is reported, so they need a load that
        // fails for want of an ad. The null ad comes with a load reported as successful, so there
        // the fill stays on.
        if (std::string(quirk) != "null-ad") Ads().switches.fill = false;
        PeloraAds::EnsureInitialized();
        // All three reports end in the same place: the slot stays empty and the first retry is set
        // for 2 s later.
        ASSERT_GT(NextLog("激励视频将在 2s 后重试（第 1 次）", 5), 0);
        if (std::string(quirk) == "null-ad") EXPECT_EQ(Count("激励视频加载失败"), 0u);
        else EXPECT_EQ(Count("[PeloraAds] 激励视频加载失败 code=-1"), 1u);
        EXPECT_FALSE(PeloraAds::State().rewardedLoaded);
        // The counts are meant per quirk. Both raw-error and null-error log code=-1, so a line
        // carried over would make the second count 2.
        log.Clear();
        Launch();
    }
}

TEST_F(PeloraAdsTest, AFailedInitIsRetriedByTheKeepAlivePass) {
    Consent();
    ASSERT_EQ(Act("ad.init", {"fail"}), "");
    PeloraAds::EnsureInitialized();
    ASSERT_GT(NextLog("[PeloraAds] SDK 初始化失败", 5), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PeloraAds] 初始化失败 code=40002"));
    // The cleared flag is what tells the keep-alive pass that an init is due; left set, it would
    // look like one already started.
    EXPECT_FALSE(PeloraAds::State().initStarted);
    ASSERT_EQ(Act("ad.init", {"ok"}), "");
    // The test does not call EnsureInitialized again, so the second init can come from the pass
    // alone.
    ASSERT_GT(NextLog("[PeloraAds] 巡检：补初始化 SDK", 31), 0);
    EXPECT_TRUE(StepUntil([] { return PeloraAds::State().rewardedLoaded; }, 5));
}

TEST_F(PeloraAdsTest, TheGameSpeedDoesNotStopTheRealTimeWaits) {
    engine::Time::SetTimeScale(0.f);  // the game paused
    Ads().switches.fixedDelay = 0.5;
    Consent();
    PeloraAds::EnsureInitialized();
    // Cut after the init was requested, so the SDK still becomes ready and it is the loads that
    // fail.
    sdks->SetNetworkUp(false);
    const double failedAt = NextLog("[PeloraAds] 激励视频加载失败", 5);
    ASSERT_GT(NextLog("激励视频加载请求已发出", 5), 0);
    EXPECT_NEAR(Now() - failedAt, 2.0, kFrame + 1e-6) << "the retry";
    Answers a;
    const double askedAt = Now();
    PeloraAds::ShowRewarded(a.Callback());
    ASSERT_TRUE(StepUntil([&] { return !a.got.empty(); }, 10));
    EXPECT_NEAR(Now() - askedAt, 3.0, kFrame + 1e-6) << "the wait";
    EXPECT_GT(NextLog("巡检", 31), 0) << "the keep-alive pass";
    // The scale is set through a static call and is not part of this test object, so it is put
    // back to normal speed here.
    engine::Time::SetTimeScale(1.f);
}

TEST_F(PeloraAdsTest, AnActionThatThrowsIsLoggedAndTheDrainGoesOn) {
    PeloraAds::Configure(game::AdConfig::Off());
    // With the configuration off nothing else makes the driver, and the queued actions need its
    // frames to run.
    PeloraAds::PeloraAdDriver::Instance();
    bool after = false;
    PeloraAds::RunOnMainThread([] { throw std::runtime_error("broken callback"); });
    // Queued behind the action that throws, so it would stay false if the exception dropped the
    // rest of the queue.
    PeloraAds::RunOnMainThread([&] { after = true; });
    Frames(2);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "broken callback"));
}

TEST_F(PeloraAdsTest, TheDriverIsKeptAcrossSceneLoadsAndMadeAgainWhenDestroyed) {
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    Consent();
    PeloraAds::EnsureInitialized();
    auto* driver = PeloraAds::PeloraAdDriver::instance.get();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->gameObject()->name, "[PeloraAdDriver]");
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    // The same address as before the load shows that the driver was carried over and not replaced
    // by a new one.
    EXPECT_EQ(PeloraAds::PeloraAdDriver::instance.get(), driver);
    engine::Destroy(driver->gameObject());
    Frames(1);
    // The handle turns false once its object is destroyed. Reading it makes nothing, while
    // Instance() below makes a new driver when there is none.
    EXPECT_FALSE(PeloraAds::PeloraAdDriver::instance);
    EXPECT_NE(PeloraAds::PeloraAdDriver::Instance(), nullptr);
}

}  // namespace
}  // namespace sdk::testing
