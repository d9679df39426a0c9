// The game-center bridge against the emulated game center: consent report, sign-in, exit dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/automation/SdkActions.h"
#include "engine/java/JavaRegistry.h"
#include "game/platform/PlatformFixture.h"

namespace sdk::testing {
namespace {

using game::PeloraJointSdk;

std::string Act(const std::string& action, std::vector<std::string> args = {}) {
    return engine::SdkActions::Run(action, args);
}

// A sign-in's answers, written on whichever thread reports.
struct SignIn {
    std::atomic<int> calls{0};
    std::atomic<bool> result{false};
    std::atomic<bool> onGameThread{false};
    std::thread::id game = std::this_thread::get_id();
    std::function<void(bool)> Callback() {
        return [this](bool ok) {
            result.store(ok);
            onGameThread.store(std::this_thread::get_id() == game);
            calls.fetch_add(1);
        };
    }
};

class PeloraJointSdkTest : public PlatformFixture {
protected:
    std::string Overlay() const {
        const sdk::Overlay* top = sdks->overlays().Top();
        return top ? std::string(top->Kind()) : "";
    }
    // Steps until the SDK has answered the sign-in.
    bool Answered(SignIn& s) {
        return StepUntil([&] { return s.calls.load() > 0; }, 5);
    }
};

TEST_F(PeloraJointSdkTest, LeavingBeforeTheConsentWasReportedQuitsWithoutADialog) {
    Consent();  // stored, but not reported to the SDK in this process
    PeloraJointSdk::Exit();
    Frames(1);
    EXPECT_TRUE(E().quitRequested());
    EXPECT_EQ(Overlay(), "");
}

TEST_F(PeloraJointSdkTest, TheExitDialogQuitsOnlyWhenThePlayerConfirms) {
    Consent();
    PeloraJointSdk::AfterConsent();
    EXPECT_TRUE(Center().agreed());
    PeloraJointSdk::Exit();
    EXPECT_EQ(Overlay(), "exit");
    PeloraJointSdk::Exit();  // a second back press while it is up
    EXPECT_EQ(Count("[PelJoint] 退出弹窗失败"), 0u) << "ignored, not handed to the SDK";

    ASSERT_EQ(Act("exit.stay"), "");
    ASSERT_TRUE(StepUntil([] { return !PeloraJointSdk::State().exitShowing; }, 2));
    PeloraJointSdk::ProcessExitResult();
    Frames(2);
    EXPECT_FALSE(E().quitRequested()) << "any code but 10001 stays";

    PeloraJointSdk::Exit();
    EXPECT_EQ(Overlay(), "exit") << "the next back press shows the dialog again";
    ASSERT_EQ(Act("exit.confirm"), "");
    ASSERT_TRUE(StepUntil([] { return PeloraJointSdk::State().exitRequested; }, 2));
    PeloraJointSdk::ProcessExitResult();
    Frames(1);
    EXPECT_TRUE(E().quitRequested());
    EXPECT_FALSE(PeloraJointSdk::State().exitRequested) << "consumed";
}

TEST_F(PeloraJointSdkTest, ASignInIsReportedOnTheSdksThreadOnceAndRemembered) {
    SignIn refused;
    PeloraJointSdk::Login(refused.Callback());
    EXPECT_EQ(refused.calls.load(), 1) << "without consent: refused at once";
    EXPECT_FALSE(refused.result.load());
    EXPECT_FALSE(Center().agreed()) << "the SDK heard nothing";

    Consent();
    SignIn first, meanwhile;
    PeloraJointSdk::Login(first.Callback());
    EXPECT_EQ(Overlay(), "login");
    EXPECT_TRUE(PeloraJointSdk::State().consentReported);
    PeloraJointSdk::Login(meanwhile.Callback());  // outstanding: not reported at all
    ASSERT_EQ(Act("login.accept"), "");
    ASSERT_TRUE(Answered(first));
    EXPECT_TRUE(first.result.load());
    EXPECT_FALSE(first.onGameThread.load());
    EXPECT_TRUE(PeloraJointSdk::IsLoggedIn());
    EXPECT_TRUE(log.Contains("[PelJoint] 登录结果: 0"));

    SignIn again;
    PeloraJointSdk::Login(again.Callback());
    EXPECT_EQ(again.calls.load(), 1) << "signed in already: at once";
    EXPECT_TRUE(again.result.load());
    EXPECT_EQ(Overlay(), "");
    Seconds(3);
    EXPECT_EQ(meanwhile.calls.load(), 0);
    EXPECT_EQ(first.calls.load(), 1);
}

TEST_F(PeloraJointSdkTest, EveryOtherSignInOutcomeIsAFailure) {
    const struct {
        const char* action;
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {"login.accept", {"no-account"}, 0},  // code 0 without an account
        {"login.cancel", {}, 1001},
        {"login.fail", {}, 1002},
    };
    Consent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        SignIn s;
        PeloraJointSdk::Login(s.Callback());
        ASSERT_EQ(Act(c.action, c.args), "");
        ASSERT_TRUE(Answered(s));
        EXPECT_FALSE(s.result.load());
        EXPECT_FALSE(PeloraJointSdk::IsLoggedIn());
        EXPECT_TRUE(log.Contains("[PelJoint] 登录结果: " + std::to_string(c.code)));
    }
    // Without the network the SDK fails without a dialog.
    sdks->SetNetworkUp(false);
    SignIn offline;
    PeloraJointSdk::Login(offline.Callback());
    EXPECT_EQ(Overlay(), "");
    ASSERT_TRUE(Answered(offline));
    EXPECT_FALSE(offline.result.load());
}

TEST_F(PeloraJointSdkTest, AFailedConsentReportRefusesTheSignInUntilAReportSucceeds) {
    Consent();
    auto& registry = engine::java::JavaRegistry::Default();
    gamecenter::GameCenter::Unregister(registry);  // the SDK is missing from the build
    PeloraJointSdk::AfterConsent();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[PelJoint] 上报隐私同意失败: java.lang.ClassNotFoundException: com.pelora.gamecenter.sdk.PelCommplatform"));
    SignIn refused;
    PeloraJointSdk::Login(refused.Callback());
    EXPECT_EQ(refused.calls.load(), 1);
    EXPECT_FALSE(refused.result.load());
    EXPECT_FALSE(PeloraJointSdk::State().consentReported);

    Center().Register(registry);
    SignIn later;
    PeloraJointSdk::Login(later.Callback());
    EXPECT_TRUE(PeloraJointSdk::State().consentReported);
    ASSERT_EQ(Act("login.accept"), "");
    ASSERT_TRUE(Answered(later));
    EXPECT_TRUE(later.result.load());

    // The SDK gone after the consent report: leaving quits at once.
    gamecenter::GameCenter::Unregister(registry);
    PeloraJointSdk::Exit();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PelJoint] 退出弹窗失败: "));
    Frames(1);
    EXPECT_TRUE(E().quitRequested());
    Center().Register(registry);
}

// The start screen may be gone when the report arrives: what it reports to lives as long as the
// report needs it, and the SDK's thread is joined before the engine goes.
TEST_F(PeloraJointSdkTest, AReportThatOutlivesItsScreenWritesToLiveMemory) {
    Consent();
    auto report = std::make_shared<PeloraJointSdk::LoginReport>();
    std::weak_ptr<PeloraJointSdk::LoginReport> watch = report;
    PeloraJointSdk::Login(PeloraJointSdk::ReportTo(report));
    report.reset();  // the screen is gone
    ASSERT_EQ(Act("login.accept"), "");
    ASSERT_TRUE(StepUntil([] { return PeloraJointSdk::IsLoggedIn(); }, 5));
    Frames(1);
    EXPECT_TRUE(watch.expired()) << "released once the report was written";

    // A sign-in still outstanding when the engine goes is dropped with the SDK's thread.
    PeloraJointSdk::Reset();
    auto pending = std::make_shared<PeloraJointSdk::LoginReport>();
    PeloraJointSdk::Login(PeloraJointSdk::ReportTo(pending));
    ASSERT_EQ(Act("login.accept"), "");
    Shutdown();
    EXPECT_FALSE(pending->pending.load());
}

}  // namespace
}  // namespace sdk::testing
