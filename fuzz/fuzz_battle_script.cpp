// The automation script language on the battle scene, with the emulated SDKs on their threads,
// as `turret-defence --headless --scene Game --script FILE` runs it: taps on the game's views,
// its developer keys, saved settings written under it, and the SDKs' actions.
#include "ScriptInput.h"
#include "engine/StandardSystems.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/platform/AdConfig.h"
#include "game/platform/AdsControl.h"
#include "game/platform/PeloraAds.h"
#include "game/platform/PlatformDump.h"
#include "game/scenes/GameScene.h"
#include "sdk/EmulatedSdks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlayerPrefs::DeleteAll();  // what earlier inputs saved
    engine::Engine::Options options;
    options.seed = 5;
    options.seedGiven = true;
    engine::Engine engine(options);
    sdk::SdkOptions sdks;
    sdks.seed = 5;
    sdk::InstallEmulatedSdks(engine, sdks);
    game::PeloraAds::Configure(game::AdConfig::Publisher());
    game::AdsControl::CreateInstance();
    engine::InstallStandardSystems(engine);
    game::RegisterScenes();
    sdk::EmulatedSdks::RegisterDumpField();
    game::RegisterPlatformDump();
    engine::SceneManager::LoadSceneNow(game::kGameSceneName);
    fuzz::RunScript(engine, data, size);
    return 0;
}
