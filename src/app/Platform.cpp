/*
 * Passes the run's options on to the emulated SDKs and to the game's ad code. Each half is
 * compiled in by its own switch, TD_HAS_SDK or TD_HAS_GAME; with neither, both functions do
 * nothing.
 */
#include "app/Platform.h"

#include "engine/core/Engine.h"

#if TD_HAS_SDK
#include "sdk/EmulatedSdks.h"
#endif
#if TD_HAS_GAME
#include "game/platform/ads/AdConfig.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/PlatformDump.h"
#endif

namespace app {

void InstallPlatform(engine::Engine& engine, const CommandLine& options) {
#if TD_HAS_SDK
    sdk::SdkOptions sdkOptions;
    sdkOptions.clock = options.headless ? sdk::SdkWorker::Clock::Virtual : sdk::SdkWorker::Clock::Wall;
    // Without --seed the SDKs get 0, the same as with "--seed 0".
    sdkOptions.seed = options.seed.value_or(0);
    sdkOptions.devPanel = options.dev && !options.headless;
    sdk::InstallEmulatedSdks(engine, sdkOptions);
#else
    (void)engine;
#endif
#if TD_HAS_GAME
    game::PeloraAds::Configure(options.adsOff ? game::AdConfig::Off() : game::AdConfig::Publisher());
    game::AdsControl::CreateInstance();
#else
    (void)options;
#endif
}

void RegisterPlatformDump() {
#if TD_HAS_SDK
    sdk::EmulatedSdks::RegisterDumpField();
#endif
#if TD_HAS_GAME
    game::RegisterPlatformDump();
#endif
}

}  // namespace app
