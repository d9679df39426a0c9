#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "desktop/render/DrawListRasterizer.h"
#include "desktop/render/ViewTransform.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteLibraryWorker.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace web {

// The game in a browser page: SDL's window is the page's canvas, which the page keeps in a
// portrait box letterboxed to the browser window; the logical 720 x 1280 screen is letterboxed
// into the canvas as on the desktop. The browser calls Frame once per display refresh.
//
// Input: the mouse and the first finger of a touch are the primary pointer (SDL turns a touch
// into mouse events: a tap is one press); Escape and the browser's back gesture are the back key.
// A hidden tab is a paused phone app: the page runs one frame at once for the pause (which saves),
// and the browser draws no frames until the tab shows again. The sound device opens after the
// first tap or key, as browsers let a page play sound only after a gesture.
class WebApp {
public:
    struct Options {
        long maxFrames = -1;
        std::chrono::steady_clock::time_point startedAt{};
    };

    WebApp(engine::Engine& engine, Options options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    // One frame: events, step, draw. False once the game has quit.
    bool Frame();
    // The tab was hidden or shown again.
    void SetVisible(bool visible);
    // The browser's back gesture: the back key, pressed and let go.
    void Back();
    // The first tap or key of the page: sound may start.
    void Gesture() { gesture_ = true; }

    // Hands the page to the browser's frame loop; does not return.
    [[noreturn]] void RunForever();

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateView();
    engine::Vector2 PointerFromWindow(int x, int y) const;
    void PrepareFirstFrame();
    void AfterFirstFrame();
    void Stop();

    engine::Engine& engine_;
    Options options_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<desktop::DrawListRasterizer> rasterizer_;
    desktop::ViewTransform view_;
    int windowW_ = 0, windowH_ = 0, outputW_ = 0, outputH_ = 0;
    bool visible_ = true;
    bool paused_ = false;
    bool gesture_ = false;
    bool audioInstalled_ = false;
    bool stopped_ = false;
    double lastSeconds_ = 0;
    long frames_ = 0;
    std::unique_ptr<engine::SpriteLibraryWorker> spriteWorker_;
};

// Runs the game in the page's canvas until the page closes (or `maxFrames` have run, when it is
// not negative). Returns only when no canvas could be drawn into (1, the reason logged and shown
// on the page).
int RunInBrowser(engine::Engine& engine, long maxFrames, std::chrono::steady_clock::time_point startedAt);

}  // namespace web
