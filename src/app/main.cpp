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
#include "app/QuitSignals.h"
#include "app/Scenes.h"
#include "engine/StandardSystems.h"
#include "engine/app/Application.h"
#include "engine/app/AssetsDir.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/log/Excerpt.h"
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

// How long the start waits, before the window opens, for a saved settings file that another
// program holds (a backup or a sync tool lets go within seconds). Past it the game says so on
// screen and goes on when the file is free.
constexpr std::chrono::seconds kStoreWaitAtStart{3};

// The saved settings of `dataDir`, with the folder's lock rechecked while they are used.
std::unique_ptr<engine::SettingsStore> OpenStore(const std::filesystem::path& dataDir,
                                                 const std::filesystem::path& logDir, engine::DataDirLock& lock) {
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenInDir(dataDir);
    store->SetFolderGuard([&lock, dataDir, logDir] {
        using Check = engine::DataDirLock::Check;
        const Check check = lock.Recheck();
        if (check == Check::FolderRemade && logDir == dataDir) {
            // The log was in the deleted folder too.
            engine::Debug::CloseLogFile();
            engine::Debug::OpenLogFile(logDir);
        }
        if (check == Check::Lost) engine::Debug::LogError("[DataDir] " + lock.message());
        else if (check != Check::Held) engine::Debug::LogWarning("[DataDir] " + lock.message());
        return check != Check::Lost;
    });
    if (store->GetStatus().state != engine::SettingsStore::State::Waiting) return store;
    std::fprintf(stderr, "turret-defence: the saved settings file %s is held by another program; waiting up to %d s for it\n",
                 store->FilePath().c_str(), static_cast<int>(kStoreWaitAtStart.count()));
    const auto deadline = std::chrono::steady_clock::now() + kStoreWaitAtStart;
    while (std::chrono::steady_clock::now() < deadline && !app::QuitSignals::Received() &&
           !store->WaitUntilOpen(std::chrono::milliseconds(100))) {
    }
    if (store->GetStatus().state == engine::SettingsStore::State::Waiting) {
        std::fprintf(stderr, "turret-defence: the saved settings are still held; the game waits for them on screen\n");
    }
    return store;
}

// Quit signals handled for as long as it lives.
struct SignalsInstalled {
    SignalsInstalled() { app::QuitSignals::Install(); }
    ~SignalsInstalled() { app::QuitSignals::Uninstall(); }
    SignalsInstalled(const SignalsInstalled&) = delete;
    SignalsInstalled& operator=(const SignalsInstalled&) = delete;
};

// A quit signal asks `engine` to quit for as long as this lives (the engine outlives it).
struct SignalsQuit {
    explicit SignalsQuit(engine::Engine& engine) {
        app::QuitSignals::SetHandler([&engine](int) { engine.RequestQuit(); });
    }
    ~SignalsQuit() { app::QuitSignals::SetHandler(nullptr); }
    SignalsQuit(const SignalsQuit&) = delete;
    SignalsQuit& operator=(const SignalsQuit&) = delete;
};

// Says what of this run could not be saved; the run then fails.
int ReportUnsaved(const engine::SettingsStore& store) {
    const std::vector<std::string> keys = store.UnsavedKeys();
    if (keys.empty()) return 0;
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + key;
    const engine::SettingsStore::Status status = store.GetStatus();
    std::fprintf(stderr, "turret-defence: this run's progress was not saved to %s: %s.%s%s\n", store.FilePath().c_str(),
                 engine::Excerpt(names).c_str(), status.detail.empty() ? "" : " ", status.detail.c_str());
    return 1;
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

    // Before any window or thread: a quit signal then saves and quits in every mode.
    const SignalsInstalled signals;
    const auto dataDir = engine::ResolveDataDir(settings.productName, options.dataDir);
    // One game to a data folder: a second copy would save over the first one's progress. It
    // leaves before it touches the folder (the log and the store included).
    engine::DataDirLock lock(dataDir);
    if (lock.state() == engine::DataDirLock::State::HeldElsewhere) {
        std::fprintf(stderr, "turret-defence: %s\n", lock.message().c_str());
        return 1;
    }
    settings.dataPath = dataDir.string();
    const std::filesystem::path logDir = LogDir(options, dataDir);
    engine::Debug::OpenLogFile(logDir);
    if (!lock.message().empty()) engine::Debug::LogWarning("[DataDir] " + lock.message());
    std::unique_ptr<engine::SettingsStore> store = OpenStore(dataDir, logDir, lock);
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
        const SignalsQuit quitOnSignal(engine);
        // A signal that came before there was an engine to ask.
        if (app::QuitSignals::Received()) engine.RequestQuit();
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
                const bool held = store->GetStatus().state == engine::SettingsStore::State::Waiting;
                engine::SceneManager::LoadSceneNow(app::FirstScene(scene, held));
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
    store->Flush();
    // A run whose progress could not be saved fails, saying what is lost.
    const int unsaved = ReportUnsaved(*store);
    exitCode = std::max(exitCode, unsaved);
    store.reset();
    if (const int signal = app::QuitSignals::Received()) {
        // A run told how far to go (frames, a script, a screenshot) that was stopped short fails
        // as an interrupted program does; a game played until it is closed ends as a quit does.
        const bool cutShort = options.frames || options.script || options.screenshot;
        std::fprintf(stderr, "turret-defence: stopped by %s%s\n", app::QuitSignals::Name(signal),
                     unsaved ? "" : "; the progress is saved");
        if (cutShort) exitCode = std::max(exitCode, 128 + signal);
    }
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
