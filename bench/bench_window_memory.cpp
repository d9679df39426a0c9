// The window's memory over a long session: a player at speed 1 in a real window, with taps,
// resident memory sampled every second. Run it where there is a display, or under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/bench_window_memory
//       [--minutes M] [--size WxH]... [--csv PREFIX] [--shots PREFIX] [--short]
//
// Each window size (540 x 960 and 720 x 1280 unless --size is given) plays in a process of its own,
// all of them side by side, for M minutes (60 by default) of real time: the battle scene, as a
// returning player past the start screen and the tutorial, who
//   - at home visits the factory (a purchase on the attack tab, another tab and back), the store
//     (the free gems' button and the lucky chest when they can be tapped, a chest's reward
//     claimed), the home screen (the idle reward when it can be claimed) and starts a battle;
//   - in battle looks at the board every second and taps a tab or a row's buy button in turn;
//   - when the turret falls revives with a video once a battle when one can be shown, else gives
//     up, and claims the result (doubled with a video every other battle when one can be shown,
//     else plainly).
// The ad SDK is started by the start screen, which the session skips: no video loads, so the
// buttons that play one answer with a notice or cannot be tapped; an ad that does come up is
// watched for a few seconds and closed.
// Printed per size: resident memory when the window shows its first frame, at the end of the first
// battle, the most after it and the process's high-water mark, the growth after the first battle,
// what was played, and the frames' draw time. Targets: at most 60 MB at 540 x 960 and 80 MB at
// 720 x 1280, high-water mark included; no growth after the first battle beyond 5%.
// --csv PREFIX writes each session's samples to PREFIX-WxH.csv: seconds, resident kB, phase, the
// median and slowest frame of the second drawn, and running counts of how the sprites were drawn
// (bakes made, refused for the budget and dropped to make room; sprites drawn from bakes, filled
// and from their textures, with the output pixels of the latter), of sprite uploads, texts rendered
// and library images trimmed, with the bytes the bakes hold.
// --shots PREFIX saves what the window shows, as PNG files PREFIX-WxH-STEP.png: each screen of the
// first home visit and a battle frame each half minute of its first battle.
// --short plays a session of 40 seconds (a home visit and the start of a battle) and fails when a
// step finds nothing to tap: a smoke run, which SDL's offscreen video driver can also host
// (SDL_VIDEODRIVER=offscreen), without a display.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProcStatus.h"
#include "desktop/window/DesktopApp.h"
#include "engine/StandardSystems.h"
#include "engine/app/Application.h"
#include "engine/automation/SdkActions.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "game/platform/ads/AdConfig.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/scenes/GameScene.h"
#include "sdk/EmulatedSdks.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Size {
    int width = 0, height = 0;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
    // The target of the issue for the window's size, in MB.
    double targetMb() const { return width * height <= 540 * 960 ? 60.0 : 80.0; }
};

bool ParseSize(const std::string& s, Size& out) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 180 || h < 320 ||
        w > 4096 || h > 4096)
        return false;
    out = {w, h};
    return true;
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

fs::path TempDir() {
    std::string pattern = (fs::temp_directory_path() / "bench-window-memory-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// What the session saw, printed as one line of key=value pairs for the parent to read.
struct Result {
    long firstFrameKb = 0, firstBattleEndKb = 0, peakBeforeKb = 0, peakAfterKb = 0, endKb = 0, hwmKb = 0;
    int battles = 0, taps = 0, missed = 0, videos = 0;
    std::string worlds;  // the home title at each battle's start, for the worlds seen
    long frames = 0;
    double drawMedianMs = 0, drawP95Ms = 0, seconds = 0;
    std::string stretches;  // median/p95 of the frames drawn in each sixth of the session
    std::string failure;  // a step that found nothing to tap in the short run
    std::string caches;   // what the window's caches hold at the end
};

// One second of a session: its resident memory, its frames' draw times, and how the window's
// caches have drawn so far.
struct Sample {
    double seconds = 0;
    long residentKb = 0;
    bool afterFirstBattle = false;
    double drawMedianMs = 0, drawMaxMs = 0;
    desktop::DrawListRasterizer::SpriteCounts counts;
    uint64_t uploads = 0, textRenders = 0, trimmed = 0;
    size_t bakedBytes = 0;
    size_t frames = 0;  // drawn before the sample was taken

    static constexpr const char* kHeader =
        "seconds,resident_kb,after_first_battle,draw_median_ms,draw_max_ms,bakes_made,bakes_refused,bakes_dropped,"
        "from_bakes,filled,from_source,source_pixels,sprite_uploads,text_renders,images_trimmed,baked_bytes";

    // `draws` are the session's frames so far, those from `from` on drawn in this second.
    static Sample Of(const desktop::DesktopApp& app, double seconds, long residentKb, bool afterFirstBattle,
                     const std::vector<double>& draws, size_t from) {
        Sample s;
        s.frames = draws.size();
        s.seconds = seconds;
        s.residentKb = residentKb;
        s.afterFirstBattle = afterFirstBattle;
        std::vector<double> second(draws.begin() + static_cast<long>(std::min(from, draws.size())), draws.end());
        if (!second.empty()) {
            s.drawMaxMs = *std::max_element(second.begin(), second.end());
            std::nth_element(second.begin(), second.begin() + static_cast<long>(second.size() / 2), second.end());
            s.drawMedianMs = second[second.size() / 2];
        }
        desktop::DrawListRasterizer& r = *app.rasterizer();
        s.counts = r.spriteCounts();
        s.uploads = r.spriteTextures().uploads();
        s.textRenders = r.textCache().renders();
        s.trimmed = app.spritesTrimmed();
        s.bakedBytes = r.bakedBytes();
        return s;
    }
    void Write(std::ostream& out) const {
        const auto& c = counts;
        out << seconds << ',' << residentKb << ',' << (afterFirstBattle ? 1 : 0) << ',' << drawMedianMs << ','
            << drawMaxMs << ',' << c.bakesMade << ',' << c.bakesRefused << ',' << c.bakesDropped << ',' << c.fromBakes
            << ',' << c.filled << ',' << c.fromSource << ',' << c.sourcePixels << ',' << uploads << ',' << textRenders
            << ',' << trimmed << ',' << bakedBytes << '\n';
    }
};

std::string Kb(size_t bytes) { return std::to_string((bytes + 512) / 1024) + " kB"; }

// A player at the window: looks at the screen, taps what it wants when it can be tapped, plays
// whole frames in between.
class Player {
public:
    Player(desktop::DesktopApp& app, bool shortRun, std::string shots)
        : app_(app), short_(shortRun), shots_(std::move(shots)) {}

    // Plays until `seconds` of real time have passed; `sample` runs after every frame.
    void Play(double seconds, const std::function<void(bool firstBattleOver)>& sample) {
        sample_ = sample;
        Idle(2.0);  // the home screens fade in
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end && !quit_) {
            Look();
            Idle(kLookSeconds);
        }
    }

    const Result& result() const { return result_; }
    Result& result() { return result_; }
    bool firstBattleOver() const { return firstBattleOver_; }
    const std::vector<double>& drawMs() const { return draw_; }

private:
    static constexpr double kLookSeconds = 1.0;

    bool Frame() {
        if (!app_.RunFrame()) {
            quit_ = true;
            return false;
        }
        ++result_.frames;
        draw_.push_back(app_.lastDrawMs());
        if (sample_) sample_(firstBattleOver_);
        return true;
    }
    void Idle(double seconds) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < until && Frame()) {
        }
    }

    static engine::GameObject* Find(const std::string& path) { return engine::FindGameObjectByPath(path); }
    // Whether a tap on the element would reach it now.
    static bool Tappable(const std::string& path) {
        const engine::GameObject* go = Find(path);
        return go && !engine::Input::captured() && engine::ui::UIQuery::CheckTap(go).ok();
    }
    // A finger on the element for one frame, lifted in the next, as a mouse click is.
    bool Tap(const std::string& path) {
        const engine::GameObject* go = Find(path);
        if (!go || engine::Input::captured()) return Missed(path);
        const engine::ui::UIQuery::TapCheck check = engine::ui::UIQuery::CheckTap(go);
        if (!check.ok()) return Missed(path);
        engine::Input::QueuePointer(check.pointerPoint, std::nullopt);
        Frame();
        engine::Input::QueuePointer(check.pointerPoint, true);
        Frame();
        engine::Input::QueuePointer(check.pointerPoint, false);
        Frame();
        ++result_.taps;
        return true;
    }
    bool Missed(const std::string& path) {
        ++result_.missed;
        if (short_ && result_.failure.empty()) result_.failure = "nothing to tap at " + path;
        return false;
    }
    // The buy buttons of a board or factory page, in their rows' order.
    static std::vector<std::string> BuyButtons(const std::string& page) {
        std::vector<std::string> out;
        const engine::GameObject* content = Find(page + "/Content");
        if (!content) return out;
        const engine::Transform* t = content->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            const std::string row = page + "/Content/" + t->GetChild(i)->gameObject()->name;
            if (Find(row + "/BuyButton")) out.push_back(row + "/BuyButton");
        }
        return out;
    }

    // A full-screen ad (the store's video, a revive's, an interstitial between battles): watched
    // for a few seconds, then closed as the SDK lets a player.
    bool AnswerAd() {
        if (!engine::Input::captured()) return false;
        Idle(3.0);
        if (engine::SdkActions::Has("ad.watch")) engine::SdkActions::Run("ad.watch", {});
        Idle(1.0);
        if (engine::Input::captured() && engine::SdkActions::Has("ad.close")) engine::SdkActions::Run("ad.close", {});
        ++result_.videos;
        return true;
    }

    void Look() {
        if (AnswerAd()) return;
        // A dialog first: it covers what is behind it.
        if (Tappable("Canvas/RewardView/Panel/Body/ClaimButton")) {
            Tap("Canvas/RewardView/Panel/Body/ClaimButton");
            return;
        }
        if (Tappable("Canvas/ResultView/Panel/Body/ClaimButton")) {
            // Without a video to show, the doubled claim only answers with a notice: the plain one
            // is taken at the next look.
            const bool doubled =
                !doubleTried_ && result_.battles % 2 == 0 && Tappable("Canvas/ResultView/Panel/Body/ClaimX2Button");
            doubleTried_ = true;
            Tap(doubled ? "Canvas/ResultView/Panel/Body/ClaimX2Button" : "Canvas/ResultView/Panel/Body/ClaimButton");
            firstBattleOver_ = firstBattleOver_ || result_.battles >= 1;
            homeStep_ = 0;
            return;
        }
        if (Tappable("Canvas/RetriveView/Panel/Body/GiveUpButton")) {
            const bool video = !revivedThisBattle_ && Tappable("Canvas/RetriveView/Panel/Body/VideoButton");
            revivedThisBattle_ = revivedThisBattle_ || video;
            Tap(video ? "Canvas/RetriveView/Panel/Body/VideoButton" : "Canvas/RetriveView/Panel/Body/GiveUpButton");
            return;
        }
        if (Tappable("Canvas/TWUpView/Panel/Body/CloseButton")) {
            Tap("Canvas/TWUpView/Panel/Body/CloseButton");
            return;
        }
        if (Tappable("Canvas/GameView/MainBoard/AttackTab")) {
            Battle();
            return;
        }
        Home();
    }

    // What the window shows now, from its surface, when pictures were asked for.
    void Shot(const std::string& step) {
        if (shots_.empty()) return;
        SDL_Surface* surface = SDL_GetWindowSurface(app_.window());
        if (surface && IMG_SavePNG(surface, (shots_ + "-" + step + ".png").c_str()) != 0)
            std::fprintf(stderr, "bench_window_memory: cannot save %s: %s\n", step.c_str(), IMG_GetError());
    }

    void Battle() {
        if (result_.battles == 1 && boardStep_ % 30 == 2) Shot("battle-" + std::to_string(boardStep_ / 30));
        static const std::vector<std::string> kPages = {"Attack", "Defense", "Resource", "Allies"};
        const std::string board = "Canvas/GameView/MainBoard/";
        const std::string& page = kPages[(boardStep_ / 3) % kPages.size()];
        if (boardStep_ % 3 == 0) {
            Tap(board + page + "Tab");
        } else {
            const std::vector<std::string> buttons = BuyButtons(board + page + "Page");
            if (!buttons.empty()) {
                const std::string& b = buttons[static_cast<size_t>(boardStep_) % buttons.size()];
                // A price out of reach leaves the button off: a player does not tap it.
                if (Tappable(b)) Tap(b);
            }
        }
        ++boardStep_;
    }

    void Home() {
        // One visit: the factory, the store, home, then the battle button.
        if (result_.battles == 0 && (homeStep_ == 1 || homeStep_ == 5 || homeStep_ == 9))
            Shot(homeStep_ == 1 ? "factory" : homeStep_ == 5 ? "store" : "home");
        switch (homeStep_++) {
            case 0: Tap("Canvas/BottomHomeTab/FactoryTab"); break;
            case 1: {
                const std::vector<std::string> buttons = BuyButtons("Canvas/FactoryView/AttackPage");
                for (const std::string& b : buttons)
                    if (Tappable(b)) {
                        Tap(b);
                        break;
                    }
                break;
            }
            case 2: Tap(result_.battles % 2 ? "Canvas/FactoryView/DefenseTab" : "Canvas/FactoryView/AlliesTab"); break;
            case 3: Tap("Canvas/FactoryView/AttackTab"); break;
            case 4: Tap("Canvas/BottomHomeTab/StoreTab"); break;
            case 5:
                if (Tappable("Canvas/StoreView/FreeGems/FreeGemsButton")) Tap("Canvas/StoreView/FreeGems/FreeGemsButton");
                break;
            case 6:
                if (Tappable("Canvas/StoreView/LuckyChest/OpenChestButton")) Tap("Canvas/StoreView/LuckyChest/OpenChestButton");
                break;
            case 7: Tap("Canvas/BottomHomeTab/HomeTab"); break;
            case 8:
                if (Tappable("Canvas/HomeView/IdleReward/ClaimButton")) Tap("Canvas/HomeView/IdleReward/ClaimButton");
                break;
            default:
                if (Tap("Canvas/HomeView/BattleButton")) {
                    ++result_.battles;
                    revivedThisBattle_ = doubleTried_ = false;
                    boardStep_ = 0;
                    if (const engine::GameObject* title = Find("Canvas/HomeView/TitleRibbon/Title"))
                        if (const engine::ui::Text* t = engine::ui::UIQuery::TextOf(title))
                            if (result_.worlds.find(t->text) == std::string::npos)
                                result_.worlds += (result_.worlds.empty() ? "" : " | ") + t->text;
                }
                break;
        }
    }

    desktop::DesktopApp& app_;
    bool short_;
    std::string shots_;
    std::function<void(bool)> sample_;
    Result result_;
    std::vector<double> draw_;
    int homeStep_ = 0, boardStep_ = 0;
    bool revivedThisBattle_ = false, doubleTried_ = false, firstBattleOver_ = false, quit_ = false;
};

// The median and p95 draw times of the frames of each sixth of the session ("m/p,m/p,..."), so that
// a session drawing slower as it goes on shows.
std::string Stretches(const std::vector<Sample>& samples, const std::vector<double>& draws) {
    if (samples.empty()) return {};
    const double length = samples.back().seconds;
    std::string out;
    size_t from = 0;
    int sixth = 1;
    char text[48];
    for (const Sample& s : samples) {
        if (s.seconds < length * sixth / 6.0 && &s != &samples.back()) continue;
        const size_t to = std::min(s.frames, draws.size());
        const std::vector<double> part(draws.begin() + static_cast<long>(from), draws.begin() + static_cast<long>(to));
        std::snprintf(text, sizeof text, "%s%.2f/%.1f", out.empty() ? "" : ",", Percentile(part, 0.5),
                      Percentile(part, 0.95));
        out += text;
        from = to;
        ++sixth;
    }
    return out;
}

// One session in this process; prints its Result line.
int Session(Size size, double minutes, bool shortRun, const std::string& csv, const std::string& shots) {
    engine::Debug::SetStderrEnabled(false);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);  // the mixer opens as on a machine with sound
    const fs::path data = TempDir();
    Result result;
    int code = 0;
    std::vector<Sample> samples;
    {
        engine::Application::Configure().dataPath = data.string();
        auto store = engine::SettingsStore::OpenInDir(data);
        engine::PlayerPrefs::Use(store.get());
        // A returning player: past the tutorial, with the gems of a few days' play.
        for (const char* key : {"FirstData", "Tut1", "Tut2", "Tut3", "Tut4"}) engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::SetInt("Gem", 60);
        engine::PlayerPrefs::SetInt("Gold", 2000);
        engine::Engine::Options options;
        options.seed = 5;
        options.seedGiven = true;
        engine::Engine engine(options);
        sdk::SdkOptions sdkOptions;
        sdkOptions.clock = sdk::SdkWorker::Clock::Wall;
        sdkOptions.seed = 5;
        sdk::InstallEmulatedSdks(engine, sdkOptions);
        game::PeloraAds::Configure(game::AdConfig::Publisher());
        game::AdsControl::CreateInstance();
        engine::InstallStandardSystems(engine);
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kGameSceneName);
        desktop::WindowOptions window;
        window.width = size.width;
        window.height = size.height;
        desktop::DesktopApp app(engine, window);
        if (!app.ok()) {
            std::fprintf(stderr, "bench_window_memory: %s\n", app.error().c_str());
            code = 1;
        } else {
            Player player(app, shortRun, shots.empty() ? shots : shots + "-" + size.text());
            const auto start = Clock::now();
            auto last = start - std::chrono::seconds(1);
            bool firstFrame = true;
            size_t drawn = 0;  // frames in the samples so far
            player.Play(shortRun ? 40.0 : minutes * 60.0, [&](bool firstBattleOver) {
                const auto now = Clock::now();
                if (firstFrame) {
                    result.firstFrameKb = StatusKb("VmRSS");
                    firstFrame = false;
                }
                if (now - last < std::chrono::seconds(1)) return;
                last = now;
                const long rss = StatusKb("VmRSS");
                samples.push_back(Sample::Of(app, std::chrono::duration<double>(now - start).count(), rss,
                                             firstBattleOver, player.drawMs(), drawn));
                drawn = player.drawMs().size();
                if (!firstBattleOver) {
                    result.peakBeforeKb = std::max(result.peakBeforeKb, rss);
                    result.firstBattleEndKb = rss;
                } else {
                    result.peakAfterKb = std::max(result.peakAfterKb, rss);
                }
            });
            const Result& played = player.result();
            result.battles = played.battles;
            result.taps = played.taps;
            result.missed = played.missed;
            result.videos = played.videos;
            result.worlds = played.worlds;
            result.frames = played.frames;
            result.failure = played.failure;
            result.drawMedianMs = Percentile(player.drawMs(), 0.5);
            result.drawP95Ms = Percentile(player.drawMs(), 0.95);
            result.stretches = Stretches(samples, player.drawMs());
            result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            result.endKb = StatusKb("VmRSS");
            result.hwmKb = StatusKb("VmHWM");
            desktop::DrawListRasterizer& r = *app.rasterizer();
            const engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
            result.caches = "faces " + std::to_string(desktop::FontService::Instance().openFaces()) + ", texts " +
                            std::to_string(r.textCache().size()) + " (" + Kb(r.textCache().bytes()) + "), sprite textures " +
                            std::to_string(r.spriteTextures().size()) + " (" + Kb(r.spriteTextures().bytes()) + "), bakes " +
                            std::to_string(r.bakedCount()) + " (" + Kb(r.bakedBytes()) + "), sprites made " +
                            std::to_string(library.builtCount()) + " (" + Kb(library.madeBytes()) + ")";
            if (shortRun && result.battles == 0 && result.failure.empty()) result.failure = "no battle was started";
        }
        engine::PlayerPrefs::Use(nullptr);
    }
    fs::remove_all(data);
    if (!csv.empty()) {
        std::ofstream out(csv + "-" + size.text() + ".csv");
        out << Sample::kHeader << '\n';
        for (const Sample& sample : samples) sample.Write(out);
    }
    if (code != 0) return code;
    std::printf(
        "result size=%s first_frame_kb=%ld first_battle_end_kb=%ld peak_before_kb=%ld peak_after_kb=%ld "
        "end_kb=%ld hwm_kb=%ld battles=%d taps=%d missed=%d videos=%d frames=%ld draw_median_ms=%.2f "
        "draw_p95_ms=%.2f stretches=%s seconds=%.0f\n",
        size.text().c_str(), result.firstFrameKb, result.firstBattleEndKb, result.peakBeforeKb, result.peakAfterKb,
        result.endKb, result.hwmKb, result.battles, result.taps, result.missed, result.videos, result.frames,
        result.drawMedianMs, result.drawP95Ms, result.stretches.c_str(), result.seconds);
    std::printf("worlds %s\n", result.worlds.c_str());
    std::printf("caches %s\n", result.caches.c_str());
    if (!result.failure.empty()) {
        std::printf("failure %s\n", result.failure.c_str());
        return 1;
    }
    return 0;
}

// A session in a child process of its own (a fresh process: the fonts and sprites it holds are
// the process's), its output read from a pipe.
struct Child {
    Size size;
    pid_t pid = 0;
    int out = -1;
    std::string text;
    int status = 0;
};

Child Start(const fs::path& self, Size size, const std::vector<std::string>& passOn) {
    Child c;
    c.size = size;
    std::vector<std::string> args = {self.string(), "--child", "--size", size.text()};
    args.insert(args.end(), passOn.begin(), passOn.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (posix_spawn(&c.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("bench_window_memory: posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

void Finish(Child& c) {
    char buffer[4096];
    for (ssize_t n; (n = read(c.out, buffer, sizeof buffer)) > 0;) c.text.append(buffer, static_cast<size_t>(n));
    close(c.out);
    waitpid(c.pid, &c.status, 0);
}

std::map<std::string, std::string> Fields(const std::string& text, std::string& worlds, std::string& failure,
                                          std::string& caches) {
    std::map<std::string, std::string> f;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("worlds ", 0) == 0) worlds = line.substr(7);
        if (line.rfind("failure ", 0) == 0) failure = line.substr(8);
        if (line.rfind("caches ", 0) == 0) caches = line.substr(7);
        if (line.rfind("result ", 0) != 0) continue;
        size_t at = 7;
        while (at < line.size()) {
            const size_t space = std::min(line.find(' ', at), line.size());
            const std::string pair = line.substr(at, space - at);
            if (const size_t eq = pair.find('='); eq != std::string::npos) f[pair.substr(0, eq)] = pair.substr(eq + 1);
            at = space + 1;
        }
    }
    return f;
}

int Report(std::vector<Child>& children) {
    int code = 0;
    for (Child& c : children) {
        std::string worlds, failure, caches;
        auto f = Fields(c.text, worlds, failure, caches);
        const bool ok = WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0 && f.count("hwm_kb");
        std::printf("%s window, %s:\n", c.size.text().c_str(), ok ? "played" : "FAILED");
        if (!failure.empty()) std::printf("  %s\n", failure.c_str());
        if (!f.count("hwm_kb")) {
            code = 1;
            continue;
        }
        auto kb = [&](const char* k) { return std::atol(f[k].c_str()); };
        const double target = c.size.targetMb();
        const double growth = kb("first_battle_end_kb") > 0 && kb("peak_after_kb") > 0
                                  ? 100.0 * (static_cast<double>(kb("peak_after_kb")) / static_cast<double>(kb("first_battle_end_kb")) - 1.0)
                                  : 0.0;
        std::printf("  %s s of play, %s battles, %s taps (%s looked for and not there), %s videos, %s frames\n",
                    f["seconds"].c_str(), f["battles"].c_str(), f["taps"].c_str(), f["missed"].c_str(),
                    f["videos"].c_str(), f["frames"].c_str());
        if (!worlds.empty()) std::printf("  worlds: %s\n", worlds.c_str());
        std::printf("  resident at the first frame               %6.1f MB\n", Mb(kb("first_frame_kb")));
        std::printf("  resident at the first battle's end        %6.1f MB (the most before it %.1f MB)\n",
                    Mb(kb("first_battle_end_kb")), Mb(kb("peak_before_kb")));
        std::printf("  the most after the first battle           %6.1f MB (growth %+.1f%%, target: at most +5%%)\n",
                    Mb(kb("peak_after_kb")), growth);
        std::printf("  resident at the end / high-water mark     %6.1f / %.1f MB (target: %.0f MB)\n", Mb(kb("end_kb")),
                    Mb(kb("hwm_kb")), target);
        std::printf("  draw and present a frame                  %6s ms median, %s ms p95\n", f["draw_median_ms"].c_str(),
                    f["draw_p95_ms"].c_str());
        if (!f["stretches"].empty())
            std::printf("  in each sixth of the session                %s ms (median/p95)\n", f["stretches"].c_str());
        if (!caches.empty()) std::printf("  at the end: %s\n", caches.c_str());
        if (!ok) code = 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    bool shortRun = false, child = false;
    std::vector<Size> sizes;
    std::string csv, shots;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        Size s;
        if (a == "--minutes" && i + 1 < argc) minutes = std::clamp(std::atof(argv[++i]), 0.1, 24 * 60.0);
        else if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], s)) sizes.push_back(s), ++i;
        else if (a == "--csv" && i + 1 < argc) csv = argv[++i];
        else if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else if (a == "--short") shortRun = true;
        else if (a == "--child") child = true;
        else {
            std::fprintf(stderr, "usage: bench_window_memory [--minutes M] [--size WxH]... [--csv PREFIX] [--shots PREFIX] "
                                 "[--short]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {{540, 960}, {720, 1280}};
    if (child) return Session(sizes.front(), minutes, shortRun, csv, shots);

    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((!x11 || !*x11) && (!wayland || !*wayland) && !(driver && *driver)) {
        std::fprintf(stderr, "bench_window_memory: no display; run it under Xvfb:\n"
                             "  xvfb-run -a -s \"-screen 0 1080x1920x24\" %s\n", argv[0]);
        return 2;
    }
    const fs::path self = fs::canonical("/proc/self/exe");
    std::vector<std::string> passOn = {"--minutes", std::to_string(minutes)};
    if (shortRun) passOn.push_back("--short");
    if (!csv.empty()) passOn.insert(passOn.end(), {"--csv", csv});
    if (!shots.empty()) passOn.insert(passOn.end(), {"--shots", shots});
    std::printf("%s of play at speed 1 in a window, one process per size, side by side:\n",
                shortRun ? "a short session" : (std::to_string(static_cast<int>(std::lround(minutes))) + " minutes").c_str());
    std::fflush(stdout);
    std::vector<Child> children;
    for (const Size& s : sizes) children.push_back(Start(self, s, passOn));
    for (Child& c : children) Finish(c);
    return Report(children);
}
