#include "desktop/window/DesktopApp.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "desktop/render/OffscreenRenderer.h"
#include "desktop/render/RendererChoice.h"
#include "desktop/window/KeyMap.h"
#include "desktop/window/UrlOpener.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace desktop {

namespace {

// The game's icon (the desktop entry's too) from the data folder; without it the window keeps SDL's.
void SetWindowIcon(SDL_Window* window) {
    const std::string assets = engine::Application::streamingAssetsPath();
    if (assets.empty()) return;
    const std::string file = assets + "/icons/turret-defence.png";
    if (SDL_Surface* icon = IMG_Load(file.c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    } else {
        engine::Debug::LogWarning("[DesktopApp] no window icon: {}", IMG_GetError());
    }
}
constexpr int kDefaultFrameRate = 60;
constexpr int kOwnMappingBytes = 128 * 1024;

double MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
double MsSince(std::chrono::steady_clock::time_point t) { return MsBetween(t, std::chrono::steady_clock::now()); }

// Why the video driver SDL settled on shows nothing, or empty when it shows a screen or was asked
// for by name.
std::string NoScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) return {};
    const char* asked = SDL_GetHint("SDL_VIDEODRIVER");
    if (asked && SDL_strcasestr(asked, driver)) return {};
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if ((!x11 || !*x11) && (!wayland || !*wayland)) where = "DISPLAY and WAYLAND_DISPLAY are unset";
    else where = std::string("cannot reach ") + (x11 && *x11 ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland);
    return "no display (" + where + "); SDL found only its " + driver + " video driver, which shows nothing";
}
// SDL opens X11's input method for text entry, and the local one reads the locale's whole compose
// table first (half a megabyte of text for a UTF-8 locale, over ten milliseconds). The game takes no
// typed text, so that table is left empty for it, unless the user named one.
int StartVideo() {
    const bool ownCompose = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!ownCompose) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!ownCompose) unsetenv("XCOMPOSEFILE");
    return result;
}

// The texts the active scene shows, as the first frame's layout will measure them.
std::vector<FontService::Sample> ShownTexts() {
    std::vector<FontService::Sample> out;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return out;
    std::vector<engine::ui::Text*> texts;
    for (engine::GameObject* root : scene->GetRootGameObjects()) root->GetComponentsInChildren(texts);
    for (const engine::ui::Text* t : texts)
        if (t->enabled() && !t->text.empty()) out.push_back({t->text, t->font, t->fontSize});
    return out;
}
}  // namespace

DesktopApp::DesktopApp(engine::Engine& engine, WindowOptions options) : engine_(engine), options_(std::move(options)) {
    // The window's large blocks (bakes, texts, sprite images) come and go as screens change: from
    // their own mappings, each is given back when freed, instead of leaving holes in the heap that
    // it keeps (its threshold would otherwise grow with the largest block freed).
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    if (options_.startedAt == std::chrono::steady_clock::time_point{}) options_.startedAt = std::chrono::steady_clock::now();
    // While the window opens (much of it waiting on the display), a thread of its own opens the
    // fonts of the texts shown and reads their glyphs: the first frame's layout measures them all.
    // Nothing else uses the font service until it is done.
    FontService& fonts = FontService::Instance();
    std::jthread warmFonts([&fonts, shown = ShownTexts()] { fonts.Warm(shown); });
    // The first click on an unfocused window is a tap too, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (StartVideo() != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        engine::Debug::LogError("[DesktopApp] {}", error_);
        return;
    }
    videoStarted_ = true;
    if (!options_.allowOffscreen) {
        if (std::string why = NoScreen(); !why.empty()) {
            error_ = std::move(why);
            engine::Debug::LogError("[DesktopApp] {}", error_);
            return;
        }
    }

    const std::string title = options_.title.empty() ? engine::Application::productName() : options_.title;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width > 0 ? options_.width : 540, options_.height > 0 ? options_.height : 960, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        engine::Debug::LogError("[DesktopApp] {}", error_);
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    SetWindowIcon(window_);

    const WindowRenderer made = CreateWindowRenderer(window_, options_.vsync);
    renderer_ = made.renderer;
    accelerated_ = made.accelerated;
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        engine::Debug::LogError("[DesktopApp] {}", error_);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // SDL's software renderer copies to the window without waiting for the screen, whatever its
    // flags say: those frames are paced here from the start.
    vsync_ = accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Debug::Log("[DesktopApp] {} renderer ({}), vsync {}", info.name ? info.name : "unknown", made.reason,
                       vsync_ ? "on" : "off");

    rasterizer_ = std::make_unique<DrawListRasterizer>(renderer_, FontService::Instance(), engine::SpriteLibrary::Shared());
    // SDL's software renderer draws into the window's surface, which is ours to composite into too.
    if (!accelerated_) rasterizer_->SetDirectTarget([window = window_] { return SDL_GetWindowSurface(window); });
    engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
    if (!hub) hub = engine_.AddSystem(std::make_unique<engine::RenderHub>());
    hub->SetEnabled(true);

    engine::Application::Configure().headless = false;
    warmFonts.join();
    // The UI lays text out with the same fonts it is drawn with.
    engine::ui::SetTextMeasurer(&fonts);
    InstallUrlOpener();
    UpdateView();
    firstFrame_.windowReady = std::chrono::steady_clock::now();
}

// The first frame makes every sprite it shows (a map backdrop alone takes tens of milliseconds)
// and renders every text (glyphs of a CJK font are slow to draw the first time): the sprites are
// drawn on the other cores while this thread renders the texts, those of other fonts with helpers
// of their own, then the sprites left side by side with them.
void DesktopApp::PrepareFirstFrame() {
    const engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
    if (!hub) return;
    std::vector<std::string> names;
    for (const engine::DrawCommand& c : hub->drawList().commands())
        if (c.kind == engine::DrawCommand::Kind::Sprite && !c.sprite.sprite.empty()) names.push_back(c.sprite.sprite);
    const auto start = std::chrono::steady_clock::now();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::max(1u, std::min(4u, cores) - 1);
    engine::SpriteBatch batch(engine::SpriteLibrary::Shared(), names, helpers);
    UpdateView();
    rasterizer_->PrepareTexts(hub->drawList(), view_, helpers + 1);
    const size_t made = batch.Deliver();
    engine::Debug::Log("[DesktopApp] the first frame's {} sprites drawn and its texts rendered in {:.0f} ms", made,
                       MsSince(start));
}

// The first frame has drawn what the scene shows (its sprites made on first sight). The rest of
// the library is drawn ahead on a worker now, so that no sprite stalls a frame in the middle of
// play (a map backdrop takes over ten milliseconds), and the sound device opens.
void DesktopApp::AfterFirstFrame() {
    auto at = [this](std::chrono::steady_clock::time_point t) { return MsBetween(options_.startedAt, t); };
    engine::Debug::Log("[DesktopApp] first frame shown {:.0f} ms after start (window at {:.0f} ms, first step until "
                       "{:.0f}, its sprites and texts until {:.0f}, drawn until {:.0f})",
                       MsSince(options_.startedAt), at(firstFrame_.windowReady), at(firstFrame_.stepped),
                       at(firstFrame_.prepared), at(firstFrame_.drawn));
    // The first frame's helper threads freed their scratch into heap arenas of their own, which
    // keep it: give it back before the worker draws the rest.
    malloc_trim(0);
    spriteWorker_ = std::make_unique<engine::SpriteLibraryWorker>(engine::SpriteLibrary::Shared());
    if (options_.audio) {
        InstallAudio();
        audioInstalled_ = true;
    }
}

void DesktopApp::DeliverSprites() {
    if (!spriteWorker_) return;
    spriteWorker_->Deliver();
    if (!spriteWorker_->done()) return;
    engine::Debug::Log("[DesktopApp] {} more sprites drawn ahead on a worker in {:.0f} ms", spriteWorker_->jobCount(),
                       spriteWorker_->busyMs());
    spriteWorker_.reset();
    spritesReady_ = true;
    // The worker's drawing scratch (canvases several times a sprite's size) was freed into its own
    // heap arena, which keeps it: give it back.
    malloc_trim(0);
}

DesktopApp::~DesktopApp() {
    spriteWorker_.reset();
    engine::SpriteLibrary::Shared().budgetBytes = SIZE_MAX;  // the budget is the window's
    if (auto* hub = engine_.GetSystem<engine::RenderHub>()) hub->SetEnabled(false);
    if (engine::ui::GetTextMeasurer() == &FontService::Instance()) engine::ui::SetTextMeasurer(nullptr);
    if (audioInstalled_) UninstallAudio();
    rasterizer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopApp::UpdateView() {
    if (!window_ || !renderer_) return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = windowW_;
        outputH_ = windowH_;
    }
    view_ = ViewTransform::Letterbox(outputW_, outputH_);
    SetBudgets();
}

// What the window's caches may hold, in screens of the window's pixels (so a bigger window may
// keep bigger bakes and texts) or in bytes of the sprite images.
void DesktopApp::SetBudgets() {
    if (!rasterizer_) return;
    const size_t screen = static_cast<size_t>(std::max(outputW_, 1)) * static_cast<size_t>(std::max(outputH_, 1)) * 4;
    rasterizer_->bakeBudgetBytes = static_cast<size_t>(static_cast<double>(screen) * kBakeScreens);
    rasterizer_->textCache().budgetBytes = static_cast<size_t>(static_cast<double>(screen) * kTextScreens);
    rasterizer_->spriteTextures().budgetBytes = kSpriteTextureBytes;
    engine::SpriteLibrary::Shared().budgetBytes = kSpriteImageBytes;
}

engine::Vector2 DesktopApp::PointerFromWindow(int x, int y) const {
    return view_.WindowToPointer({float(x), float(y)}, {float(windowW_), float(windowH_)},
                                 {float(outputW_), float(outputH_)});
}

void DesktopApp::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.NotifyPause(paused);
    if (audioInstalled_) SuspendAudio(paused);
    if (!paused) {
        suspended_ = false;
        lastCounter_ = 0;  // the time spent minimised is not one long frame
    }
}

void DesktopApp::HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine_.RequestQuit();
            quitPending_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        case SDL_WINDOWEVENT:
            if (!window_ || ev.window.windowID != SDL_GetWindowID(window_)) break;
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.NotifyFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine_.NotifyFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine_.RequestQuit();
                    quitPending_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateView(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) break;
            if (auto key = MapSdlKey(ev.key.keysym.sym)) engine::Input::QueueKey(*key, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            engine::Input::QueuePointer(PointerFromWindow(ev.motion.x, ev.motion.y), std::nullopt);
            break;
        case SDL_MOUSEWHEEL: {
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            engine::Input::QueueScroll({ev.wheel.preciseX * flip, ev.wheel.preciseY * flip});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            engine::Input::QueuePointer(PointerFromWindow(ev.button.x, ev.button.y), ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        default: break;
    }
}

bool DesktopApp::RunFrame() {
    if (!ok()) return false;
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event ev;
    // Minimised: sleep on the event queue until something happens.
    if (suspended_ && !quitPending_ && SDL_WaitEventTimeout(&ev, 100)) HandleEvent(ev);
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
    DeliverSprites();

    if (!suspended_ || quitPending_) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) / freq : 1.0 / kDefaultFrameRate;
        lastCounter_ = now;
        engine_.Step(dt);
        // The frame that delivered the pause has run; wait for the restore.
        if (paused_) suspended_ = true;

        if (frames_ == 0) {
            firstFrame_.stepped = std::chrono::steady_clock::now();
            PrepareFirstFrame();
            firstFrame_.prepared = std::chrono::steady_clock::now();
        }
        if (!paused_) {
            const uint64_t drawStart = SDL_GetPerformanceCounter();
            UpdateView();
            const engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
            rasterizer_->Clear(view_, hub ? hub->clearColor() : engine::Color::Black());
            if (hub) rasterizer_->Render(hub->drawList(), view_);
            SDL_RenderPresent(renderer_);
            engine::SpriteLibrary::Shared().Trim();
            if (frames_ == 0) firstFrame_.drawn = std::chrono::steady_clock::now();
            lastDrawMs_ = static_cast<double>(SDL_GetPerformanceCounter() - drawStart) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        }
        // Only a run that goes on needs the rest of the sprites and the sound.
        if (++frames_ == 1 && (options_.maxFrames < 0 || frames_ < options_.maxFrames)) AfterFirstFrame();
        if (options_.afterFrame) options_.afterFrame(*this);
        if (!paused_) Pace(frameStart);
    }
    if (engine_.quitRequested()) return false;
    return options_.maxFrames < 0 || frames_ < options_.maxFrames;
}

void DesktopApp::Pace(uint64_t frameStart) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : kDefaultFrameRate;
    const uint64_t period = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (vsync_) {
        // Some drivers accept vsync and then present at once; after a run of such frames pace here.
        fastFrames_ = (now - frameStart < period / 2) ? fastFrames_ + 1 : 0;
        if (fastFrames_ < 30) return;
        vsync_ = false;
        engine::Debug::Log("[DesktopApp] presenting does not wait for vsync; pacing at {} fps", fps);
    }
    if (nextDeadline_ == 0) nextDeadline_ = frameStart;
    nextDeadline_ += period;
    if (now > nextDeadline_ + period) nextDeadline_ = now;  // far behind: do not rush to catch up
    while (now < nextDeadline_) {
        const uint64_t ms = (nextDeadline_ - now) * 1000 / freq;
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
        else SDL_Delay(0);
        now = SDL_GetPerformanceCounter();
    }
}

int DesktopApp::Run() {
    if (!ok()) return 1;
    while (RunFrame()) {
    }
    return 0;
}

bool DesktopApp::SaveScreenshot(const std::string& path, std::string* error) {
    engine::DrawList empty;
    const engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
    return desktop::SaveScreenshot(hub ? hub->drawList() : empty, path,
                                   hub ? hub->clearColor() : engine::Color::Black(), error);
}

int RunWindowed(engine::Engine& engine, const WindowOptions& options) {
    DesktopApp app(engine, options);
    if (!app.ok()) return 1;
    return app.Run();
}

}  // namespace desktop
