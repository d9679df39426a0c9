#pragma once
// A headless engine with the emulated SDKs on the virtual clock, the standard systems, a fresh
// settings store and the game's platform side as a fresh launch has it (each engine has its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "sdk/EmulatedSdks.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/gamecenter/GameCenter.h"

namespace sdk::testing {

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override { Shutdown(); }

    // A new engine; `freshData` starts from an empty data folder too.
    void Launch(uint32_t seed = 7, bool freshData = false) {
        Shutdown();
        if (freshData || !dir_) dir_ = std::make_unique<engine::testing::TempDir>();
        store_ = engine::SettingsStore::OpenInDir(dir_->Path());
        engine::PlayerPrefs::Use(store_.get());
        engine::Engine::Options options;
        options.seed = seed;
        options.seedGiven = true;
        engine_ = std::make_unique<engine::Engine>(options);
        sdks = InstallEmulatedSdks(*engine_, {SdkWorker::Clock::Virtual, seed, false});
        engine::InstallStandardSystems(*engine_);
    }

    void Shutdown() {
        engine_.reset();  // joins the SDKs' threads
        sdks = nullptr;
        store_.reset();
    }

    static void Consent() { engine::PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1); }
    ads::AdNetwork& Ads() { return sdks->ads(); }
    gamecenter::GameCenter& Center() { return sdks->gameCenter(); }
    engine::Engine& E() { return *engine_; }

    static double Now() { return engine::Time::unscaledTimeAsDouble(); }
    void Seconds(double s) { engine_->StepSeconds(s); }
    void Frames(int n) { engine_->StepFrames(n); }
    // Steps until `done` holds (checked after each frame); false when `limit` seconds pass first.
    bool StepUntil(const std::function<bool()>& done, double limit = 60.0) {
        const double end = Now() + limit;
        while (!done()) {
            if (Now() > end || engine_->quitRequested()) return false;
            engine_->Step();
        }
        return true;
    }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const engine::LogEntry& e : log.Entries())
            if (e.message.find(text) != std::string::npos) ++n;
        return n;
    }
    // Steps until one more line containing `text` has been logged; returns the real time then, or
    // -1 when it does not come within `limit` seconds.
    double NextLog(const std::string& text, double limit = 60.0) {
        const size_t before = Count(text);
        return StepUntil([&] { return Count(text) > before; }, limit) ? Now() : -1.0;
    }
    // Consent, init, and both slots loaded.
    void Ready() {
        Consent();
        game::PeloraAds::EnsureInitialized();
        ASSERT_TRUE(StepUntil([] {
            const auto s = game::PeloraAds::State();
            return s.rewardedLoaded && s.interstitialLoaded;
        })) << "the SDK did not get ready";
    }

    engine::LogCapture log;
    std::unique_ptr<engine::testing::TempDir> dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    EmulatedSdks* sdks = nullptr;
};

// A rewarded requester's answers.
struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        return [this](bool earned) { got.push_back(earned); };
    }
};

}  // namespace sdk::testing
