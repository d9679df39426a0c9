#include "web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "desktop/render/RendererChoice.h"
#include "desktop/text/FontService.h"
#include "desktop/window/KeyMap.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/TextMetrics.h"
#include "web/WebAudio.h"
#include "web/WebSaves.h"

namespace web {

namespace {

WebApp* current = nullptr;

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void RunFrame(void*) {
    if (current) current->Frame();
}

// What the page shows and reads: the first frame's time, a frame counter for the tests, the end.
EM_JS(void, PageFirstFrame, (double msSinceStart, const char* renderer), {
    Module.tdPage.firstFrame(msSinceStart, UTF8ToString(renderer));
});
EM_JS(void, PageFrame, (double frames, double drawMs), { Module.tdPage.frame(frames, drawMs); });
// The name of the browser's WebGL implementation (its unmasked renderer where the browser tells
// it), written into `out`; 0 when the page can have no WebGL context.
EM_JS(int, WebGlRendererName, (char* out, int size), {
    try {
        const canvas = document.createElement("canvas");
        const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
        if (!gl) return 0;
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        stringToUTF8(name, out, size);
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, PageStopped, (int exitCode, const char* message), {
    Module.tdPage.stopped(exitCode, UTF8ToString(message));
});

}  // namespace

WebApp::WebApp(engine::Engine& engine, Options options) : engine_(engine), options_(options) {
    if (options_.startedAt == std::chrono::steady_clock::time_point{}) options_.startedAt = std::chrono::steady_clock::now();
    // The first tap on the page is a tap for the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL's video: ") + SDL_GetError();
        engine::Debug::LogError("[WebApp] {}", error_);
        return;
    }
    const std::string title = engine::Application::productName();
    // The page sizes the canvas (a portrait box letterboxed in the browser window); SDL takes
    // that size and follows it when the page changes it.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        error_ = std::string("cannot open the canvas: ") + SDL_GetError();
        engine::Debug::LogError("[WebApp] {}", error_);
        return;
    }
    // As on the desktop: WebGL where the browser draws it on a GPU, our rasteriser where WebGL
    // itself runs on the CPU (Chromium's SwiftShader on a machine without a GPU is several times
    // slower than drawing the frame ourselves), unless SDL_RENDER_DRIVER names one.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = true;
    std::string why;
    if (asked && *asked) {
        software = SDL_strcasecmp(asked, "software") == 0;
        why = std::string("SDL_RENDER_DRIVER=") + asked;
    } else {
        char name[256] = {};
        if (!WebGlRendererName(name, sizeof name)) {
            why = "the browser gives the page no WebGL";
        } else if (desktop::IsSoftwareRasterizer(name)) {
            why = std::string("the browser's WebGL draws on the CPU (") + name + ")";
        } else {
            software = false;
            why = std::string("WebGL on ") + name;
        }
    }
    if (software) {
        // SDL's software renderer writes into the canvas's pixels; no WebGL context is opened.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            why += std::string(", but WebGL does not open (") + SDL_GetError() + ")";
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        engine::Debug::LogError("[WebApp] {}", error_);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    engine::Debug::Log("[WebApp] {} renderer ({})", info.name ? info.name : "unknown", why);

    desktop::FontService& fonts = desktop::FontService::Instance();
    rasterizer_ = std::make_unique<desktop::DrawListRasterizer>(renderer_, fonts, engine::SpriteLibrary::Shared());
    if (!accelerated) rasterizer_->SetDirectTarget([window = window_] { return SDL_GetWindowSurface(window); });
    engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
    if (!hub) hub = engine_.AddSystem(std::make_unique<engine::RenderHub>());
    hub->SetEnabled(true);
    engine::Application::Configure().headless = false;
    // The UI lays text out with the same fonts it is drawn with.
    engine::ui::SetTextMeasurer(&fonts);
    UpdateView();
    current = this;
}

WebApp::~WebApp() {
    if (current == this) current = nullptr;
    spriteWorker_.reset();
    if (auto* hub = engine_.GetSystem<engine::RenderHub>()) hub->SetEnabled(false);
    if (engine::ui::GetTextMeasurer() == &desktop::FontService::Instance()) engine::ui::SetTextMeasurer(nullptr);
    if (audioInstalled_) UninstallWebAudio();
    rasterizer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WebApp::UpdateView() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = windowW_;
        outputH_ = windowH_;
    }
    view_ = desktop::ViewTransform::Letterbox(outputW_, outputH_);
}

engine::Vector2 WebApp::PointerFromWindow(int x, int y) const {
    return view_.WindowToPointer({float(x), float(y)}, {float(windowW_), float(windowH_)},
                                 {float(outputW_), float(outputH_)});
}

void WebApp::HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: engine_.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.NotifyFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine_.NotifyFocus(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateView(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) break;
            if (ev.type == SDL_KEYDOWN) gesture_ = true;
            if (auto key = desktop::MapSdlKey(ev.key.keysym.sym)) engine::Input::QueueKey(*key, ev.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            engine::Input::QueuePointer(PointerFromWindow(ev.motion.x, ev.motion.y), std::nullopt);
            break;
        case SDL_MOUSEWHEEL: {
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            engine::Input::QueueScroll({ev.wheel.preciseX * flip, ev.wheel.preciseY * flip});
            break;
        }
        // A touch's first finger arrives here too, as SDL's touch mouse.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            if (ev.type == SDL_MOUSEBUTTONDOWN) gesture_ = true;
            engine::Input::QueuePointer(PointerFromWindow(ev.button.x, ev.button.y), ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        default: break;
    }
}

void WebApp::Back() {
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
}

void WebApp::SetVisible(bool visible) {
    if (visible == visible_ || stopped_) return;
    visible_ = visible;
    paused_ = !visible;
    engine_.NotifyFocus(visible);
    engine_.NotifyPause(!visible);
    if (audioInstalled_) SuspendWebAudio(!visible);
    if (!visible) {
        // The browser draws no frame for a hidden tab: the pause's own frame runs now, so the
        // game saves, and what it wrote goes to IndexedDB before the tab may close.
        Frame();
        PersistIfChanged();
    }
    lastSeconds_ = 0;  // the time spent hidden is not one long frame
}

// As on the desktop, the first frame makes the sprites it shows on helper threads while its texts
// are rendered.
void WebApp::PrepareFirstFrame() {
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
    engine::Debug::Log("[WebApp] the first frame's {} sprites drawn and its texts rendered in {:.0f} ms", made,
                       MsSince(start));
}

void WebApp::AfterFirstFrame() {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const double ms = MsSince(options_.startedAt);
    engine::Debug::Log("[WebApp] first frame shown {:.0f} ms after start", ms);
    PageFirstFrame(ms, info.name ? info.name : "unknown");
    // The rest of the library is drawn ahead on a worker, so no sprite stalls a frame of play.
    spriteWorker_ = std::make_unique<engine::SpriteLibraryWorker>(engine::SpriteLibrary::Shared());
}

bool WebApp::Frame() {
    if (stopped_) return false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
    if (spriteWorker_) {
        spriteWorker_->Deliver();
        if (spriteWorker_->done()) {
            engine::Debug::Log("[WebApp] {} more sprites drawn ahead on a worker in {:.0f} ms", spriteWorker_->jobCount(),
                               spriteWorker_->busyMs());
            spriteWorker_.reset();
        }
    }
    if (gesture_ && !audioInstalled_) {
        InstallWebAudio();
        audioInstalled_ = true;
    }

    const double now = emscripten_get_now() / 1000.0;
    const double dt = lastSeconds_ > 0 ? now - lastSeconds_ : 1.0 / 60;
    lastSeconds_ = now;
    engine_.Step(dt);
    if (frames_ == 0) PrepareFirstFrame();
    double drawMs = 0;
    if (!paused_) {
        const double drawStart = emscripten_get_now();
        UpdateView();
        const engine::RenderHub* hub = engine_.GetSystem<engine::RenderHub>();
        rasterizer_->Clear(view_, hub ? hub->clearColor() : engine::Color::Black());
        if (hub) rasterizer_->Render(hub->drawList(), view_);
        SDL_RenderPresent(renderer_);
        drawMs = emscripten_get_now() - drawStart;
    }
    if (++frames_ == 1) AfterFirstFrame();
    PageFrame(static_cast<double>(frames_), drawMs);
    // What the frame saved goes to IndexedDB once it has returned to the browser.
    PersistIfChanged();
    if (engine_.quitRequested() || (options_.maxFrames >= 0 && frames_ >= options_.maxFrames)) {
        Stop();
        return false;
    }
    return true;
}

void WebApp::Stop() {
    if (stopped_) return;
    stopped_ = true;
    emscripten_cancel_main_loop();
    engine::PlayerPrefs::Save();
    PersistIfChanged();
    const int code = engine_.exitCode();
    engine::Debug::Log("[WebApp] the game has ended (exit code {})", code);
    PageStopped(code, code == 0 ? "" : "the game stopped because it could not go on; game.log says why");
}

void WebApp::RunForever() {
    // The browser calls the frame at its display's refresh (requestAnimationFrame). The frames
    // of main() stay where they are: the engine and the store made there live on.
    emscripten_set_main_loop_arg(RunFrame, this, 0, 1);
    __builtin_unreachable();
}

int RunInBrowser(engine::Engine& engine, long maxFrames, std::chrono::steady_clock::time_point startedAt) {
    WebApp::Options o;
    o.maxFrames = maxFrames;
    o.startedAt = startedAt;
    // Kept for as long as the page lives: the browser's loop runs it after main() has unwound.
    auto* app = new WebApp(engine, o);
    if (!app->ok()) {
        PageStopped(1, app->error().c_str());
        delete app;
        return 1;
    }
    app->RunForever();
}

}  // namespace web

// Called by the page (src/web/page/shell.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void td_web_visibility(int visible) {
    if (web::current) web::current->SetVisible(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void td_web_back() {
    if (web::current) web::current->Back();
}
EMSCRIPTEN_KEEPALIVE void td_web_gesture() {
    if (web::current) web::current->Gesture();
}
}
