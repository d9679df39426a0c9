// The automation script language on the battle scene, with the emulated SDKs on their threads,
// as `turret-defence --headless --scene Game --script FILE` runs it: taps on the game's views,
// its developer keys, saved settings written under it, and the SDKs' actions.
//
// Building the battle scene costs far more than running a script on it (under the sanitizers,
// some 60 ms against a few), so the inputs play on in one session, as one long script would: a
// new engine, SDKs and scene, with empty saved settings, every kInputsPerSession inputs and
// after the game quits (a `quit` line ends its input, not the session). A finding that needs the session before it shows in its report's stack
// all the same; TD_FUZZ_FRESH=1 gives every input a session of its own (for replaying one). An
// input runs its lines until they have stepped 12 frames, a wait of at most 0.05 s each.
#include <cstdlib>
#include <memory>

#include "ScriptInput.h"
#include "engine/StandardSystems.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/platform/ads/AdConfig.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/PlatformDump.h"
#include "game/scenes/GameScene.h"
#include "sdk/EmulatedSdks.h"

namespace {

constexpr int kInputsPerSession = 256;

engine::Engine::Options Seeded() {
    engine::Engine::Options options;
    options.seed = 5;
    options.seedGiven = true;
    return options;
}

// The game as the binary starts it headless on the battle scene.
struct Session {
    engine::Engine engine{Seeded()};

    Session() {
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
        // The scene's first frame: it also makes the statics the frame's passes keep (the UI's
        // upkeep), which the session's teardown at exit still uses, so they are made before the
        // clean-up below is registered and destroyed after it has run.
        engine.Step();
    }
};

std::unique_ptr<Session> session;
int inputs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fresh = std::getenv("TD_FUZZ_FRESH") != nullptr;
    if (!session || fresh || session->engine.quitRequested() || ++inputs % kInputsPerSession == 0) {
        session.reset();
        engine::PlayerPrefs::DeleteAll();
        session = std::make_unique<Session>();
        // Before the statics the session uses are destroyed at exit (they were made by now).
        static const bool cleanUp = (std::atexit([] { session.reset(); }), true);
        (void)cleanUp;
    }
    fuzz::RunScript(session->engine, data, size, /*maxWait=*/0.05, /*maxFrames=*/12, /*quitEndsInput=*/true);
    return 0;
}
