// The SDKs answer on their own threads, yet a headless run with the same seed and script gives
// the same output, byte for byte: the frame waits for the workers to catch up with its time. Two
// engines played side by side on two threads of one process (the lab's careers) give what each
// gives alone: they share no state (built with ThreadSanitizer, no race either).
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <thread>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/SdkActions.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"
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
)";
// The log is the process's, so only a run alone reads it back.
constexpr const char* kLogLines = "log 80\n";
// Then half a minute of a battle: enemies, their shots, the turret's, the floating labels.
constexpr const char* kBattle = R"(
pref-set Tut1 int 1
pref-set Tut2 int 1
pref-set Tut3 int 1
pref-set Tut4 int 1
tap Canvas/HomeView/BattleButton
wait 30
dump
)";

class DeterminismTest : public PlatformFixture {
protected:
    // `readLog`: the script reads the log back; else it plays a battle after it.
    std::string RunOnce(uint32_t seed, bool readLog = true) {
        Launch(seed, /*freshData=*/true);
        game::RegisterScenes();
        EmulatedSdks::RegisterDumpField();
        game::RegisterPlatformDump();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        AdsControl::CreateInstance();
        RegisterRequests();
        if (readLog) engine::Debug::ClearRecent();
        std::ostringstream out, err;
        engine::ScriptRunner runner(E(), out, err);
        std::istringstream in(std::string(kScript) + (readLog ? kLogLines : kBattle));
        EXPECT_EQ(runner.Run(in, "determinism.td"), 0) << err.str();
        Shutdown();
        return out.str();
    }
};

// A run of its own on this thread: a fixture of its own, so nothing is shared with another.
class ThreadRun : public DeterminismTest {
public:
    void TestBody() override {}
    // The script's output, then the lines this thread logged.
    std::string Play(uint32_t seed) {
        const engine::LogCapture logged(engine::LogCapture::ThisThread{engine::Debug::kRecentCapacity});
        std::string out = RunOnce(seed, /*readLog=*/false);
        for (const std::string& line : logged.Lines()) out += line + "\n";
        return out;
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

TEST(TwoEngines, SideBySideOnTwoThreadsEachPlaysAsItDoesAlone) {
    constexpr std::array<uint32_t, 2> kSeeds = {11, 12};
    std::array<std::string, 2> alone, together;
    for (std::size_t i = 0; i < kSeeds.size(); ++i) alone[i] = ThreadRun().Play(kSeeds[i]);
    ASSERT_NE(alone[0], alone[1]);
    for (int round = 0; round < 2; ++round) {
        // The runs are made and destroyed here: a test object saves and restores the test
        // framework's flags, which are the process's; only their play is on the threads.
        std::array<ThreadRun, 2> runs;
        std::array<std::thread, 2> threads;
        for (std::size_t i = 0; i < kSeeds.size(); ++i)
            threads[i] = std::thread([&, i] { together[i] = runs[i].Play(kSeeds[i]); });
        for (std::thread& t : threads) t.join();
        for (std::size_t i = 0; i < kSeeds.size(); ++i)
            EXPECT_TRUE(together[i] == alone[i])
                << "seed " << kSeeds[i] << " played beside another differs, round " << round;
    }
}

}  // namespace
}  // namespace sdk::testing
