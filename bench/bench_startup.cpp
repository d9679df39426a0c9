// The window's start-up and its cost in a battle, with a real window: run it where there is a
// display, or under Xvfb on a machine without one:
//
//   xvfb-run -s "-screen 0 1080x1920x24" build/release/bench/bench_startup [--runs N] [--seconds S]
//       [--binary PATH] [--no-battle]
//
// 1. Start-up: the game (build/release/turret-defence, or PATH) started N times for two frames in a fresh
//    data folder. Printed: the first frame's time after the program's start as its log gives it,
//    and each whole run until exit; `--help` runs show what the loader and the exit take.
//    Target: the first frame within 150 ms.
// 2. A battle in a 720 x 1280 window in this process: the battle scene of world 1 at speed 1 for
//    S seconds (40 by default) once every sprite is drawn, long enough for kills and their floating
//    numbers, which rise and shrink away. Printed: the renderer, the time each frame takes to draw
//    and present (median and 95th percentile), the process's CPU time a frame, the floating numbers
//    seen shrinking, the fonts open and its resident memory now and at most. Targets: 80 MB
//    resident at most, high-water mark included; a software frame of 4 ms at most (bench_render's
//    BM_BattleFrame times the same frame offscreen on one core). bench_window_memory plays an hour.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ProcStatus.h"
#include "desktop/window/DesktopApp.h"
#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/ui/HomeView.h"
#include "game/ui/UIManager.h"
#include "game/scenes/GameScene.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path TempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct Run {
    double wallMs = 0;
    long maxRssKb = 0;
    int status = 0;
};

// Runs the binary with `args`, its output thrown away.
Run Spawn(const fs::path& binary, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = binary.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("bench_startup: posix_spawn");
        std::exit(1);
    }
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.maxRssKb = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The first frame's time in a game.log, or a negative number.
double FirstFrameMs(const fs::path& log) {
    std::ifstream in(log);
    const std::regex line(R"(first frame shown (\d+) ms after start)");
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
        if (std::regex_search(text, m, line)) return std::stod(m[1]);
    return -1;
}

void StartUp(const fs::path& binary, int runs) {
    std::vector<double> first, whole, help;
    long rss = 0;
    for (int i = 0; i < runs; ++i) {
        const fs::path data = TempDir();
        const Run r = Spawn(binary, {"--data-dir", data.string(), "--frames", "2"});
        if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
            std::fprintf(stderr, "bench_startup: the game failed (status %d); is there a display?\n", r.status);
            std::exit(1);
        }
        const double ms = FirstFrameMs(data / "game.log");
        if (ms >= 0) first.push_back(ms);
        whole.push_back(r.wallMs);
        rss = std::max(rss, r.maxRssKb);
        fs::remove_all(data);
        help.push_back(Spawn(binary, {"--help"}).wallMs);
    }
    const Spread f = SpreadOf(first), w = SpreadOf(whole), h = SpreadOf(help);
    std::printf("start-up, %d runs of %s --frames 2 (min / median / max):\n", runs, binary.filename().c_str());
    std::printf("  first frame after the program's start  %6.1f / %6.1f / %6.1f ms   (target: 150)\n", f.min, f.median, f.max);
    std::printf("  the whole run, exec to exit            %6.1f / %6.1f / %6.1f ms\n", w.min, w.median, w.max);
    std::printf("  --help, exec to exit (loader, exit)    %6.1f / %6.1f / %6.1f ms\n", h.min, h.median, h.max);
    std::printf("  peak resident                          %6.1f MB\n", static_cast<double>(rss) / 1024.0);
}

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

int Battle(double seconds) {
    engine::Debug::SetStderrEnabled(false);
    const fs::path data = TempDir();
    int code = 0;
    {
        auto store = engine::SettingsStore::OpenInDir(data);
        engine::PlayerPrefs::Use(store.get());
        for (std::string_view step : {game::SaveKey::Tut1, game::SaveKey::Tut2, game::SaveKey::Tut3, game::SaveKey::Tut4})
            engine::PlayerPrefs::SetInt(step, 1);
        engine::Engine::Options options;
        options.seed = 5;
        options.seedGiven = true;
        engine::Engine engine(options);
        engine::InstallStandardSystems(engine);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        desktop::WindowOptions window;
        window.width = 720;
        window.height = 1280;
        desktop::DesktopApp app(engine, window);
        if (!app.ok()) {
            std::fprintf(stderr, "bench_startup: %s\n", app.error().c_str());
            code = 1;
        } else {
            while (!app.spritesReady() && app.RunFrame()) {
            }
            // As a player who has seen the tutorial taps the battle button: home fades out and
            // the battle screen is what is drawn.
            game::GameManager::instance->uiManager->homeView->GoBattle();
            for (int i = 0; i < 60; ++i) app.RunFrame();  // the fades, the battle's first bakes and texts
            std::vector<double> draw;
            const long frames = std::lround(seconds * 60.0);
            const double cpu0 = CpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            long shrinking = 0;  // frames' drawn texts scaled below their size: floating numbers going
            const engine::RenderHub* hub = engine.GetSystem<engine::RenderHub>();
            for (long i = 0; i < frames && app.RunFrame(); ++i) {
                draw.push_back(app.lastDrawMs());
                for (const engine::DrawCommand& c : hub->drawList().commands())
                    shrinking += c.kind == engine::DrawCommand::Kind::Text && c.text.scale < 1.f;
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const double cpu = CpuMs() - cpu0;
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(app.renderer(), &info);
            std::printf("a battle in a 720 x 1280 window, %s renderer, %zu frames in %.1f s:\n",
                        info.name ? info.name : "unknown", draw.size(), wall);
            std::printf("  draw and present a frame               %6.2f ms median, %6.2f ms p95   (software target: 4)\n",
                        Percentile(draw, 0.5), Percentile(draw, 0.95));
            std::printf("  CPU time of the process a frame        %6.2f ms (%.0f%% of one core)\n",
                        cpu / static_cast<double>(draw.size()), cpu / (wall * 10.0));
            std::printf("  floating numbers drawn shrinking       %6ld (texts rendered %llu, font faces open %zu)\n",
                        shrinking, static_cast<unsigned long long>(app.rasterizer()->textCache().renders()),
                        desktop::FontService::Instance().openFaces());
            std::printf("  resident now / at most                 %6.1f / %.1f MB   (target: 80, at most included)\n",
                        static_cast<double>(StatusKb("VmRSS")) / 1024.0, static_cast<double>(StatusKb("VmHWM")) / 1024.0);
        }
        engine::PlayerPrefs::Use(nullptr);
    }
    fs::remove_all(data);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    double seconds = 40;
    bool battle = true;
    fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "turret-defence";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seconds" && i + 1 < argc) seconds = std::max(1.0, std::atof(argv[++i]));
        else if (a == "--binary" && i + 1 < argc) binary = argv[++i];
        else if (a == "--no-battle") battle = false;
        else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--seconds S] [--binary PATH] [--no-battle]\n");
            return 2;
        }
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "bench_startup: no display; run it under Xvfb:\n"
                             "  xvfb-run -s \"-screen 0 1080x1920x24\" %s\n", argv[0]);
        return 2;
    }
    StartUp(binary, runs);
    return battle ? Battle(seconds) : 0;
}
