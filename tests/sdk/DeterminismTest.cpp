// The SDKs answer on their own threads, yet a headless run with the same seed and script gives
// the same output, byte for byte: the frame waits for the workers to catch up with its time.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/SdkActions.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/platform/PlatformDump.h"
#include "game/platform/PlatformFixture.h"

namespace sdk::testing {
namespace {

using game::AdsControl;

// What the views and the start screen will ask for, as script lines.
void RegisterRequests() {
    auto& actions = engine::SdkActions::Register;
    actions("test.start", [](const std::vector<std::string>&) {
        game::PeloraJointSdk::AfterConsent();
        game::PeloraAds::EnsureInitialized();
        return std::string();
    });
    actions("test.reward", [](const std::vector<std::string>& args) {
        AdsControl::Instance()->ShowRewardedAd(static_cast<AdsControl::REWARD_TYPE>(std::stoi(args.at(0))));
        return std::string();
    });
    actions("test.interstitial", [](const std::vector<std::string>&) {
        AdsControl::Instance()->ShowInterstital();
        return std::string();
    });
    actions("test.login", [](const std::vector<std::string>&) {
        game::PeloraJointSdk::Login([](bool) {});
        return std::string();
    });
    actions("test.exit", [](const std::vector<std::string>&) {
        game::PeloraJointSdk::Exit();
        return std::string();
    });
}

constexpr const char* kScript = R"(
pref-set PrivacyPolicyAccepted int 1
sdk test.start
wait 3
dump
sdk test.reward 0
wait 0.5
sdk network off
sdk ad.watch
wait 1
dump
sdk test.reward 4
wait 3.5
dump
wait 12
sdk network on
wait 20
dump
sdk test.interstitial
wait 0.5
dump
wait 3
sdk ad.close
sdk test.login
wait 0.2
sdk login.accept
wait 1
sdk test.exit
sdk exit.stay
wait 0.4
dump
log 80
)";

class DeterminismTest : public PlatformFixture {
protected:
    std::string RunOnce(uint32_t seed) {
        Launch(seed, /*freshData=*/true);
        game::RegisterScenes();
        EmulatedSdks::RegisterDumpField();
        game::RegisterPlatformDump();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        AdsControl::CreateInstance();
        RegisterRequests();
        engine::Debug::ClearRecent();
        std::ostringstream out, err;
        engine::ScriptRunner runner(E(), out, err);
        std::istringstream in(kScript);
        EXPECT_EQ(runner.Run(in, "determinism.td"), 0) << err.str();
        Shutdown();
        return out.str();
    }
};

TEST_F(DeterminismTest, TheSameSeedAndScriptGiveTheSameOutputTwice) {
    const std::string first = RunOnce(11);
    const std::string second = RunOnce(11);
    EXPECT_TRUE(first == second) << "the two runs differ";
    // The run did walk the paths it was meant to.
    for (const char* seen : {"\"rewardsPaid\":{\"GEMS_REWARD\":1", "[PeloraAds] 激励视频加载失败 code=-8",
                             "[PeloraAds] 插屏展示", "[PelJoint] 登录结果: 0", "\"isLoggedIn\":true"})
        EXPECT_NE(first.find(seen), std::string::npos) << seen;
    const std::string otherSeed = RunOnce(12);
    EXPECT_FALSE(first == otherSeed) << "the SDKs' delays follow the seed";
}

}  // namespace
}  // namespace sdk::testing
