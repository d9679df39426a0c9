#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/java/JavaValue.h"

namespace engine::java {
class JavaRegistry;
}

namespace sdk {
class SdkWorker;
class OverlayHost;
class Overlay;
}  // namespace sdk

namespace sdk::ads {

// The emulated ad-mediation SDK: what its classes share. Its classes are registered under the
// SDK's Java names; calls come from the game on the frame thread, answers go back to the game's
// listeners from the SDK's worker thread after delays drawn from the seed.
//
// It is as strict as the real SDK: an init while one runs, a load before onCreate, a second load
// on one loader, showing an ad twice, a destroyed ad or an ad while another is on screen throw;
// a load before a successful init reports an error; every load reports exactly once (unless
// its loader is destroyed first).
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    // Odd reports some adapters give, for the next load only.
    enum class Quirk { None, NullAd, NullError, RawError };
    // What the developer panel and `sdk ad.*` switch.
    struct Switches {
        bool fill = true;        // false: every load reports no fill
        bool initFails = false;  // init reports a refusal
        Quirk quirk = Quirk::None;
        double fixedDelay = -1.0;  // >= 0: every init and load report comes after exactly this long
    };
    enum class InitState : int { None, Running, Ready, Failed };

    // The rewarded video plays this long before its reward; an interstitial can be closed after
    // kInterstitialCloseAfter and its video ends after kInterstitialSeconds.
    static constexpr double kRewardedSeconds = 15.0;
    static constexpr double kInterstitialCloseAfter = 3.0;
    static constexpr double kInterstitialSeconds = 5.0;

    AdNetwork(SdkWorker& worker, OverlayHost& overlays, const bool& networkUp, uint32_t seed);

    // Registers the SDK's classes; they keep the network alive while the game holds their objects.
    void Register(engine::java::JavaRegistry& registry);
    static void Unregister(engine::java::JavaRegistry& registry);
    // The host is going: nothing more is scheduled or shown.
    void Shutdown();
    // Registers the `sdk ad.*` actions.
    void RegisterActions();
    static void UnregisterActions();

    Switches switches;
    bool networkUp() const { return networkUp_; }
    InitState initState() const { return static_cast<InitState>(init_.load(std::memory_order_acquire)); }
    // Frame thread: whether an ad of this SDK is on screen.
    bool AdOnScreen() const;
    // The state for the dump: {"init":"ready","fill":true,"initFails":false}.
    nlohmann::ordered_json DumpState() const;

    // Used by the SDK's classes (frame thread).
    void Init(engine::java::JavaObject context, std::string appId, std::string appName, engine::java::JavaObject config,
              engine::java::JavaObject listener);
    // Calls `method` on a listener from the worker after `delay` seconds.
    void Report(double delay, engine::java::JavaObject listener, std::string method,
                std::vector<engine::java::JavaValue> args);
    void Schedule(double delay, std::function<void()> work);
    // A report's delay: drawn from the seed between lo and hi, or the fixed one.
    double Delay(double lo, double hi);
    void Show(std::shared_ptr<Overlay> overlay);
    // The quirk set for the next report of this kind (a load or an error), used up.
    Quirk TakeQuirk(bool loaded);
    engine::java::JavaObject MakeError(int32_t code, std::string message) const;

private:
    SdkWorker* worker_;
    OverlayHost* overlays_;
    const bool& networkUp_;
    std::mt19937 rng_;
    std::atomic<int> init_{static_cast<int>(InitState::None)};  // set on the worker by the init's outcome
};

}  // namespace sdk::ads
