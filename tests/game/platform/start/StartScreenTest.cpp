// The start screen against the emulated game center and ad network: consent, sign-in and the
// loading bar into the battle scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/settings/AudioManager.h"
#include "game/platform/start/StartScreenFixture.h"

namespace sdk::testing {
namespace {

using engine::LogLevel;
using game::GameStartAgreement;

// A cancelled and a failed sign-in are logged with this same line, so one constant serves both
// answers.
constexpr const char* kSignInFailed = "[PelJoint] 登录失败或取消，请主动点击开始游戏重试";

class StartScreenTest : public StartScreenFixture {
protected:
    // Reads the box on the screen, not the stored consent. The two can differ: a player may untick
    // the box after consenting, and start then asks again.
    bool Toggle() const { return agreement->PrivacyToggle->isOn(); }
    // The pulse is a tween on the start button's transform, so a running tween there means the
    // button is inviting a press.
    bool Pulsing() const { return engine::Tweens::IsTweening(agreement->StartGameButton->transform()); }
    // Goes straight to the settings file, so it has to be called before LaunchStart, which reads
    // the consent while the screen comes up.
    void StoreConsent() { StoreBeforeLaunch(GameStartAgreement::ConsentKey, 1); }
    // Consent stored, the start button pressed and the sign-in accepted: the loading runs.
    void SignedIn() {
        StoreConsent();
        LaunchStart();
        Tap(kStart);
        ASSERT_TRUE(SignInShown());
        AnswerSignIn("login.accept");
        ASSERT_TRUE(pulse->isLoadingNow());
    }
};

TEST_F(StartScreenTest, AFirstLaunchShowsThePrivacyPanelAndTellsNoSdkAnythingUntilConsent) {
    LaunchStart();
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    EXPECT_FALSE(Shown("WarningPopup"));
    EXPECT_FALSE(Toggle());
    // Three seconds pass so that an SDK started late, and not just one started in the first frame,
    // would be noticed.
    Seconds(3);
    EXPECT_FALSE(Center().agreed());
    EXPECT_FALSE(AdsStarted());

    Tap(kAgreeInPanel);
    EXPECT_EQ(OnDiskInt(GameStartAgreement::ConsentKey), 1) << "written and flushed at once";
    EXPECT_TRUE(Toggle());
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(Center().agreed()) << "the consent reached the game center";
    EXPECT_TRUE(AdsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Privacy] TYButton 已同意隐私政策"));
    EXPECT_FALSE(agreement->isLoggingIn()) << "the player presses start next";
    EXPECT_FALSE(SignInShown());
}

TEST_F(StartScreenTest, ThePolicyTextsScrollFromTheirFirstToTheirLastLineWithRoomAroundBoth) {
    LaunchStart();
    constexpr float kRoom = 20.f;  // the frame's padding
    auto check = [&](const std::string& viewport) {
        SCOPED_TRACE(viewport);
        auto* scroll = Widget(viewport)->GetComponent<engine::ui::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        auto rectOf = [](const std::string& path) {
            return engine::ui::RectTransform::Of(Widget(path))->drawRect();
        };
        // The viewport stays where it is while its content moves, so one copy of its rectangle
        // serves both ends of the text.
        const engine::Rect frame = rectOf(viewport);
        ASSERT_FALSE(Widget(viewport + "/Content/Text")->GetComponent<engine::ui::Text>()->text.empty());
        EXPECT_GT(rectOf(viewport + "/Content/Text").height, frame.height) << "long enough to scroll";
        // With a frame from y 100 to 400, the text has to begin at about 120. After scrolling to
        // the end its bottom has to lie at about 380, which leaves the same 20 below it.
        EXPECT_NEAR(rectOf(viewport + "/Content/Text").y - frame.y, kRoom, 1.f) << "the first line";
        // A normalized position of 0 is the bottom end of the scroll range; the step lets the
        // layout follow before the text is measured again.
        scroll->SetVerticalNormalizedPosition(0.f);
        E().Step();
        EXPECT_NEAR(frame.YMax() - rectOf(viewport + "/Content/Text").YMax(), kRoom, 1.f) << "the last line";
    };
    check("PrivacyPolicyPanel/Panel/Body/ContentPanel/Viewport");
    // Agreeing closes the privacy panel, after which the terms button can be tapped to open the
    // second text.
    Tap(kAgreeInPanel);
    Tap("PrivacyToggleArea/TermsButton");
    check("TermsOfServicePanel/Panel/Body/Viewport");
}

TEST_F(StartScreenTest, ClosingThePanelWithoutConsentAsksInThePopupWhereAgreeingRecordsIt) {
    LaunchStart();
    Tap(kClosePanel);
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    ASSERT_TRUE(Shown("WarningPopup"));
    Tap(kPopupDisagree);
    EXPECT_FALSE(Shown("WarningPopup"));
    EXPECT_EQ(OnDiskInt(GameStartAgreement::ConsentKey), 0);

    Tap(kStart);
    ASSERT_TRUE(Shown("WarningPopup")) << "start without consent asks again";
    Tap(kPopupAgree);
    EXPECT_EQ(OnDiskInt(GameStartAgreement::ConsentKey), 1);
    EXPECT_TRUE(Toggle());
    EXPECT_FALSE(Shown("WarningPopup"));
    EXPECT_TRUE(ConsentReported());
    // Agreeing in the popup records the consent and stops there. The sign-in waits for another
    // press of start.
    EXPECT_FALSE(SignInShown());
}

TEST_F(StartScreenTest, RefusedAgreeActionsStoreNothingAndSayWhy) {
    LaunchStart();
    // The handlers are called directly because a player could not tap a button of a hidden popup.
    // This call comes while both panels are still set, so the refusal is due to the popup not
    // being shown.
    agreement->OnWarningAgree();  // the popup is not shown
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Privacy] 未显示同意弹窗或缺少政策正文，拒绝记录同意"));
    agreement->PrivacyPolicyPanel = nullptr;
    agreement->OnPrivacyPanelAgree();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Privacy] 缺少隐私政策正文面板，拒绝记录同意"));
    agreement->WarningPopup = nullptr;
    agreement->CheckAgreementAndStart();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Privacy] 缺少同意弹窗，不能启动 SDK 或进入游戏"));
    // Checked once at the end, so it covers all three refused calls: none of them may have written
    // the consent or reported it.
    EXPECT_EQ(OnDiskInt(GameStartAgreement::ConsentKey), 0);
    EXPECT_FALSE(ConsentReported());
}

TEST_F(StartScreenTest, ALaterLaunchReportsConsentAtOnceAndStartGoesStraightToTheSignIn) {
    StoreConsent();
    LaunchStart();
    EXPECT_TRUE(Toggle());
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_TRUE(Center().agreed());
    EXPECT_TRUE(AdsStarted());
    Tap(kStart);
    EXPECT_TRUE(agreement->isLoggingIn());
    EXPECT_TRUE(SignInShown());
}

TEST_F(StartScreenTest, ConsentWithTheBoxUntickedShowsThePopupAndAgreeingTicksItAgain) {
    StoreConsent();
    LaunchStart();
    // Unticking the box leaves the stored consent at 1. Start requires both, so the popup appears
    // although the consent is on disk.
    Tap(kToggle);
    ASSERT_FALSE(Toggle());
    Tap(kStart);
    EXPECT_TRUE(Shown("WarningPopup"));
    EXPECT_FALSE(SignInShown());
    Tap(kPopupAgree);
    EXPECT_TRUE(Toggle());
    Tap(kStart);
    EXPECT_TRUE(SignInShown());
}

TEST_F(StartScreenTest, WithoutConsentButAfterAnEarlierSignInNoPanelOpensUntilStart) {
    // An earlier sign-in is enough to keep the panels closed at launch, but it does not replace
    // consent: the first press of start still asks for it.
    StoreBeforeLaunch(GameStartAgreement::FIRST_LOGIN_SUCCEEDED_KEY, 1);
    LaunchStart();
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    EXPECT_FALSE(Shown("WarningPopup"));
    Tap(kStart);
    EXPECT_TRUE(Shown("WarningPopup"));
}

TEST_F(StartScreenTest, AFailedOrCancelledSignInLeavesTheScreenAsItWasAndTheNextPressTriesAgain) {
    StoreConsent();
    LaunchStart();
    for (const char* answer : {"login.cancel", "login.fail"}) {
        SCOPED_TRACE(answer);
        // Cleared in each round so that the warning and the count of 1 below belong to this answer
        // and not to the previous one.
        log.Clear();
        Tap(kStart);
        agreement->CheckAgreementAndStart();  // a second press while the first sign-in is out
        AnswerSignIn(answer);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, kSignInFailed));
        const auto* notice = Widget("NoticeLayer/NotifyView/Notice/Content");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetComponent<engine::ui::Text>()->text, engine::LocalizationManager::GetText("NOTICE_SIGN_IN_FAILED"))
            << "the player is told, not only the log";
        // The notice needs a moment to become visible, so its alpha is read after a tenth of a
        // second instead of in the frame that created it.
        Seconds(0.1);
        EXPECT_GT(engine::ui::UIQuery::StateOf(notice).alpha, 0.f);
        // Gives a second report, caused by the extra press, time to arrive before the reports are
        // counted.
        Seconds(1.5);
        EXPECT_EQ(Count("[PelJoint] 登录结果"), 1u) << "one sign-in, one report";
        EXPECT_FALSE(agreement->isEntering());
        EXPECT_EQ(OnDiskInt(GameStartAgreement::FIRST_LOGIN_SUCCEEDED_KEY), 0);
        EXPECT_TRUE(Pulsing());
    }
    Tap(kStart);
    EXPECT_TRUE(SignInShown());
    AnswerSignIn("login.accept");
    EXPECT_TRUE(agreement->isEntering());
}

TEST_F(StartScreenTest, ASuccessfulSignInStoresTheFirstLoginAndRunsTheLoadingBar) {
    SignedIn();
    EXPECT_TRUE(agreement->isEntering());
    EXPECT_EQ(OnDiskInt(GameStartAgreement::FIRST_LOGIN_SUCCEEDED_KEY), 1) << "written and flushed at once";
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("PrivacyToggleArea")) << "the consent row hides while loading";
    EXPECT_FALSE(Pulsing()) << "the pulse stops where it stands";
}

TEST_F(StartScreenTest, TheLoadingBarRunsTenSecondsOfRealTimeWhateverTheTimeScale) {
    for (float scale : {1.f, 2.f, 0.25f}) {
        SCOPED_TRACE(scale);
        Launch(7, true);
        SignedIn();
        // Set after the sign-in, so the scale acts on the loading bar alone and not on the steps
        // that lead to it.
        engine::Time::SetTimeScale(scale);
        const double began = Now();
        // Steps single frames until the given time since the start of the bar. The small tolerance
        // keeps rounding in the summed frame times from costing an extra frame.
        auto at = [&](double seconds) {
            while (Now() - began < seconds - 1e-6) Frames(1);
        };
        at(5.0);
        // Half of ten seconds gives 0.5 at every scale. A bar driven by scaled time would be full
        // by now at scale 2 and at about 0.125 at scale 0.25.
        EXPECT_NEAR(pulse->fill(), 0.5f, 0.01f);
        at(9.9);
        EXPECT_EQ(SceneName(), game::kStartSceneName);
        EXPECT_LT(pulse->fill(), 1.f);
        at(10.1);
        EXPECT_EQ(SceneName(), game::kGameSceneName);
        // The time scale is global, so it is put back before the next round launches and signs in.
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(StartScreenTest, TheStartScreensAudioManagerPlaysOnIntoTheBattle) {
    SignedIn();
    game::AudioManager* audio = game::AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->backgroundMusic->isPlaying());
    // The bar takes ten seconds, so eleven leave a margin for the scene change. The two frames
    // after it let the battle scene's own audio manager appear and remove itself.
    ASSERT_TRUE(StepUntil([] { return SceneName() == game::kGameSceneName; }, 11));
    Frames(2);
    EXPECT_EQ(game::AudioManager::instance, audio);
    EXPECT_EQ(engine::FindObjectsOfType<game::AudioManager>(true).size(), 1u) << "the battle scene's copy removed itself";
}

TEST_F(StartScreenTest, ASignInWhoseLoadingIsRefusedSaysSoAndKeepsTheStartButtonUsable) {
    StoreConsent();
    LaunchStart();
    Tap(kStart);
    // Consent withdrawn while the sign-in dialog was up: the loading refuses to start.
    engine::PlayerPrefs::SetInt(GameStartAgreement::ConsentKey, 0);
    // The answer itself is a success. The failure comes one step later, when the loading finds the
    // consent gone, so the screen must return to its idle state with the pulse running.
    AnswerSignIn("login.accept");
    EXPECT_FALSE(pulse->isLoadingNow());
    EXPECT_FALSE(agreement->isEntering());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Privacy] 登录成功但无法开始加载游戏"));
    EXPECT_TRUE(Pulsing());

    engine::PlayerPrefs::SetInt(GameStartAgreement::ConsentKey, 1);
    Tap(kStart);
    ASSERT_TRUE(StepUntil([this] { return agreement->isEntering(); }, 2))
        << "signed in already: the next press goes in without a dialog";
    EXPECT_TRUE(pulse->isLoadingNow());
}

TEST_F(StartScreenTest, TheBackKeyBeforeConsentQuitsAtOnceAndAfterItAsksTheGameCenter) {
    LaunchStart();
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(E().quitRequested());

    // Written to the same data folder the first launch used. The new launch reads it and so takes
    // the other branch of the back key.
    StoreConsent();
    LaunchStart();
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(E().quitRequested());
    // Without an overlay the comparison sees an empty string and fails normally instead of
    // dereferencing null.
    EXPECT_EQ(std::string(sdks->overlays().Top() ? sdks->overlays().Top()->Kind() : ""), "exit");
}

// The sidebar panel takes the back key while it is open: the press that closes it neither quits
// nor asks the game center; the next press is the screen's again.
TEST_F(StartScreenTest, TheBackKeyWithTheSidebarPanelOpenOnlyClosesThePanel) {
    // The round without consent must run first: the consent stays in the data folder, so the
    // opposite order would leave nothing to test before it.
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "with consent" : "before consent");
        if (consent) StoreConsent();
        LaunchStart();
        // A first launch opens the privacy panel, and closing it brings up the popup. Both are
        // dismissed so that the sidebar button can be reached and the back key has just the
        // sidebar to close.
        if (!consent) Tap(kClosePanel);
        if (Shown("WarningPopup")) Tap(kPopupDisagree);
        Tap("AddSidebarButton");
        ASSERT_TRUE(Shown("SidebarPanel"));
        Key(engine::KeyCode::Escape);
        EXPECT_FALSE(Shown("SidebarPanel"));
        EXPECT_FALSE(E().quitRequested());
        EXPECT_EQ(sdks->overlays().Top(), nullptr) << "no exit dialog";

        Key(engine::KeyCode::Escape);
        if (consent)
            EXPECT_EQ(std::string(sdks->overlays().Top() ? sdks->overlays().Top()->Kind() : ""), "exit");
        else
            EXPECT_TRUE(E().quitRequested());
    }
}

TEST_F(StartScreenTest, BeginAfterLoginWhileNotSignedInChangesNothing) {
    StoreConsent();
    LaunchStart();
    // Called directly with consent already stored, so the missing sign-in is the one reason left
    // to refuse.
    EXPECT_FALSE(pulse->BeginAfterLogin());
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_TRUE(Pulsing());
}

}  // namespace
}  // namespace sdk::testing
