// From the start screen into the battle: a timed headless run whose figures are printed.
//
//  1. The battle scene "Game" loaded in the background behind the start screen, with its
//     activation held back as the loading bar holds it: the frames until the load is ready to
//     activate, then the activation (the scene is built) and the battle scene's first frame.
//     Target: ready and switched within 100 ms of real time on one core (release build).
//  2. The Chinese font: the search through the font asset, the font files and the operating
//     system's fonts (fontconfig), and the font put on every text widget of the loaded scenes,
//     with the second pass of the start-up routine. Target: within 20 ms. The first search of a
//     process also starts fontconfig; it is shown apart.
//
//   bench_start [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/FloatingText.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"
#include "game/settings/ChineseFontManager.h"

#if __has_include("desktop/text/DesktopFontBackend.h")
#include "desktop/text/DesktopFontBackend.h"
#define TD_BENCH_FONTS 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::filesystem::path TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "td-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

struct Figures {
    std::vector<double> ready, activated, fontSearch;
    int frames = 0;
    int widgets = 0;
};

// One launch: the start screen, then the battle scene loaded behind it.
void Launch(const std::filesystem::path& dataDir, Figures& f) {
    auto store = engine::SettingsStore::OpenInDir(dataDir);
    engine::PlayerPrefs::Use(store.get());
    {
        engine::Engine e;
        engine::InstallStandardSystems(e);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kStartSceneName);
        e.Step();

        const auto begin = Clock::now();
        auto load = engine::SceneManager::LoadSceneAsync(game::kGameSceneName);
        load->allowSceneActivation = false;
        int frames = 0;
        while (load->progress() < 0.9f) {
            e.Step();
            ++frames;
        }
        const auto ready = Clock::now();
        load->allowSceneActivation = true;
        while (!load->isDone()) e.Step();
        e.Step();  // the battle scene's first frame
        const auto activated = Clock::now();
        f.ready.push_back(Ms(ready - begin));
        f.activated.push_back(Ms(activated - begin));
        f.frames = frames;

        // The font again on the loaded battle scene, from a manager made afresh.
        if (game::ChineseFontManager::instance) engine::DestroyImmediate(game::ChineseFontManager::instance->gameObject());
        const auto fontBegin = Clock::now();
        game::ChineseFontManager* fonts = game::ChineseFontManager::Instance();
        fonts->ApplyChineseFontToAll();
        f.fontSearch.push_back(Ms(Clock::now() - fontBegin));
        f.widgets = static_cast<int>(engine::FindObjectsOfType<engine::ui::Text>(true).size() +
                                     engine::FindObjectsOfType<game::WorldText>(true).size());
        e.RequestQuit();
        e.Step();
    }
    engine::PlayerPrefs::Use(nullptr);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    engine::Debug::SetStderrEnabled(false);
#ifdef TD_BENCH_FONTS
    engine::SetFontBackend(&desktop::DesktopFontBackend::Instance());
    // The first search of the process, with fontconfig and the font service starting.
    double coldFont = 0.0;
    {
        engine::Engine e;
        const auto begin = Clock::now();
        game::ChineseFontManager::Instance();
        coldFont = Ms(Clock::now() - begin);
        const auto& font = game::ChineseFontManager::instance->chineseFontAsset;
        std::printf("font found: %s\n", font ? font->name.c_str() : "(none: the default font stays)");
    }
#endif
    const std::filesystem::path dataDir = TempDataDir();
    Figures f;
    for (int r = 0; r < runs; ++r) Launch(dataDir, f);
    std::filesystem::remove_all(dataDir);

    std::printf("battle scene loaded behind the start screen (%d runs, median / worst):\n", runs);
    std::printf("  ready to activate after %d frames:  %7.2f ms / %7.2f ms\n", f.frames, Median(f.ready),
                *std::max_element(f.ready.begin(), f.ready.end()));
    std::printf("  activated, first frame run:         %7.2f ms / %7.2f ms   (target: 100 ms)\n",
                Median(f.activated), *std::max_element(f.activated.begin(), f.activated.end()));
    std::printf("Chinese font search and application to %d text widgets:\n", f.widgets);
#ifdef TD_BENCH_FONTS
    std::printf("  first in the process (fontconfig starts): %7.2f ms\n", coldFont);
#endif
    std::printf("  later searches:                     %7.2f ms / %7.2f ms   (target: 20 ms)\n", Median(f.fontSearch),
                *std::max_element(f.fontSearch.begin(), f.fontSearch.end()));
    const bool ok = *std::max_element(f.activated.begin(), f.activated.end()) <= 100.0 &&
                    *std::max_element(f.fontSearch.begin(), f.fontSearch.end()) <= 20.0;
    std::printf("%s\n", ok ? "within the targets" : "OVER A TARGET");
    return 0;
}
