// Entry point: reads the command line, prepares the data folder, the log and the saved settings,
// and runs the game in a window or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/Platform.h"
#include "app/Scenes.h"
#include "engine/StandardSystems.h"
#include "engine/app/Application.h"
#include "engine/app/AssetsDir.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/DataDir.h"
#include "engine/settings/DataDirLock.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Fonts.h"

#if TD_HAS_DESKTOP || TD_HAS_WEB
#include "desktop/text/DesktopFontBackend.h"
#endif
#if TD_HAS_WEB
#include "web/WebApp.h"
#elif TD_HAS_DESKTOP
#include "desktop/render/OffscreenRenderer.h"
#include "desktop/window/DesktopApp.h"
#endif

namespace {

// The program's start, near enough: the static initialisation of this file, after the loader.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The log's folder: the data folder when --data-dir names one (a test's or a second profile's
// run keeps everything together), else $XDG_STATE_HOME/turret-defence, else
// ~/.local/state/turret-defence; the data folder when neither can be told.
std::filesystem::path LogDir(const app::CommandLine& options, const std::filesystem::path& dataDir) {
    if (options.dataDir) return dataDir;
    const std::string product = engine::Application::productName();
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && std::filesystem::path(state).is_absolute())
        return std::filesystem::path(state) / product;
    if (const char* home = std::getenv("HOME"); home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "state" / product;
    return dataDir;
}

// Screenshots of the headless game: the render hub builds the frame's list on demand and the
// desktop backend rasterises it offscreen.
engine::ScriptRunner::ScreenshotWriter HeadlessScreenshots(engine::Engine& engine) {
#if TD_HAS_DESKTOP
    return [&engine](const std::filesystem::path& file) -> std::string {
        auto* hub = engine.GetSystem<engine::RenderHub>();
        if (!hub) return "no render hub in this engine";
        hub->Rebuild();
        std::string error;
        if (!desktop::SaveScreenshot(hub->drawList(), file.string(), hub->clearColor(), &error))
            return error.empty() ? "cannot write " + file.string() : error;
        return {};
    };
#else
    (void)engine;
    return nullptr;
#endif
}

int RunInWindow(engine::Engine& engine, const app::CommandLine& options) {
#if TD_HAS_WEB
    return web::RunInBrowser(engine, options.frames.value_or(-1), kProgramStart);
#elif TD_HAS_DESKTOP
    desktop::WindowOptions window;
    if (options.frames) window.maxFrames = *options.frames;
    else if (options.screenshot) window.maxFrames = 1;
    // A screenshot is rendered offscreen anyway: it needs no screen.
    window.allowOffscreen = options.screenshot.has_value();
    window.startedAt = kProgramStart;
    desktop::DesktopApp app(engine, window);
    if (!app.ok()) {
        std::fprintf(stderr, "turret-defence: cannot open the window: %s\n"
                             "Run the game headless instead: turret-defence --headless --frames 600\n",
                     app.error().c_str());
        return 1;
    }
    int exitCode = app.Run();
    if (options.screenshot) {
        std::string error;
        if (!app.SaveScreenshot(*options.screenshot, &error)) {
            std::fprintf(stderr, "turret-defence: --screenshot: %s\n", error.c_str());
            exitCode = 1;
        }
    }
    return exitCode;
#else
    (void)engine;
    (void)options;
    std::fprintf(stderr, "turret-defence: this build has no window backend; run with --headless\n");
    return 2;
#endif
}

int Run(const app::CommandLine& options, const char* argv0) {
    engine::Application::Settings& settings = engine::Application::Configure();
    settings.headless = options.headless;
    settings.debugBuild = options.dev;
    const engine::AssetsSearch assets = engine::FindAssetsDir(argv0);
    if (assets.dir.empty()) {
        std::fprintf(stderr, "turret-defence: %s\n", assets.Error().c_str());
        return 1;
    }
    settings.streamingAssets = assets.dir.string();

    const auto dataDir = engine::ResolveDataDir(settings.productName, options.dataDir);
    // One game to a data folder: a second copy would save over the first one's progress. It
    // leaves before it touches the folder (the log and the store included).
    const engine::DataDirLock lock(dataDir);
    if (lock.state() == engine::DataDirLock::State::HeldElsewhere) {
        std::fprintf(stderr, "turret-defence: %s\n", lock.message().c_str());
        return 1;
    }
    settings.dataPath = dataDir.string();
    engine::Debug::OpenLogFile(LogDir(options, dataDir));
    if (lock.state() == engine::DataDirLock::State::Unavailable) engine::Debug::LogWarning("[DataDir] " + lock.message());
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenInDir(dataDir);
    engine::PlayerPrefs::Use(store.get());
#if TD_HAS_DESKTOP || TD_HAS_WEB
    // Headless runs choose the same fonts as the window, so their dumps and screenshots match.
    engine::SetFontBackend(&desktop::DesktopFontBackend::Instance());
#endif

    engine::Engine::Options engineOptions;
    if (options.seed) {
        engineOptions.seed = *options.seed;
        engineOptions.seedGiven = true;
    }
    int exitCode = 0;
    {
        engine::Engine engine(engineOptions);
        app::InstallPlatform(engine, options);
        engine::InstallStandardSystems(engine);
        const std::vector<std::string> scenes = app::RegisterScenes();
        app::RegisterPlatformDump();
        const std::string scene = options.scene ? *options.scene : app::DefaultScene();
        if (!scene.empty()) {
            if (!engine::SceneManager::HasScene(scene)) {
                std::string known;
                for (const std::string& s : scenes) known += (known.empty() ? "" : ", ") + s;
                std::fprintf(stderr, "turret-defence: unknown scene '%s' (scenes: %s)\n", scene.c_str(), known.c_str());
                exitCode = 2;
            } else {
                engine::SceneManager::LoadSceneNow(scene);
            }
        }
        if (exitCode == 0) {
            exitCode = options.headless ? app::RunHeadless(engine, options, HeadlessScreenshots(engine))
                                        : RunInWindow(engine, options);
            // A game that quit because it could not go on fails the run.
            exitCode = std::max(exitCode, engine.exitCode());
        }
    }
    engine::PlayerPrefs::Use(nullptr);
    // A quit that still cannot write has said what is lost (the store logs it); the run failed.
    if (!store->Flush() && store->PendingCount() > 0) exitCode = std::max(exitCode, 1);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const app::CommandLine options = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!error.empty()) {
        std::fprintf(stderr, "turret-defence: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("turret-defence %s\n", engine::Application::version().c_str());
        return 0;
    }
    try {
        return Run(options, argv[0]);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
        std::fprintf(stderr, "turret-defence: stopped by an unexpected error: %s\n", e.what());
        return 70;
    }
}
