#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/audio/DesktopAudio.h"
#include "desktop/render/DrawListRasterizer.h"
#include "desktop/render/ViewTransform.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteLibraryWorker.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace desktop {

struct WindowOptions {
    int width = 540;   // window size in window coordinates (points on high-DPI screens)
    int height = 960;
    std::string title;  // empty: the application's product name
    bool vsync = true;
    bool hidden = false;     // no window on screen (tests)
    long maxFrames = -1;     // stop after this many frames (tests, smoke runs); -1: until quit
    bool audio = true;       // install the SDL_mixer sound backend and the controller haptics
    // Without a display SDL falls back to its offscreen driver, which shows nothing: the window
    // then fails with "no display", unless this is set (a run for a screenshot) or the offscreen
    // driver was asked for by name (SDL_VIDEODRIVER).
    bool allowOffscreen = false;
    // When the program started, for the log line of the first frame; unset: the window's creation.
    std::chrono::steady_clock::time_point startedAt{};
    // Runs after each frame has been presented.
    std::function<void(class DesktopApp&)> afterFrame;
};

// The game in a desktop window: one resizable window showing the logical 720 x 1280 screen
// letterboxed, with SDL events turned into the engine's input and lifecycle notifications.
//
// Per frame: pump events (mouse = primary pointer in the pointer's space, left button = press;
// keys through MapSdlKey; focus loss/gain -> NotifyFocus; minimise/restore -> NotifyPause; window
// close -> RequestQuit), step the engine with the real frame time, draw the render hub's list and
// present. Frames are paced by vsync, or by Application::targetFrameRate (60 when unset) where
// vsync is missing. While minimised the engine does not step (as a paused phone app).
//
// The renderer is the GPU's where there is a real one, else SDL's software renderer (see
// CreateWindowRenderer). The first frame comes as soon as the scene's own sprites are drawn:
// the rest of the sprite library is drawn on a worker after it, and the sound device opens
// after it too (what the scene already plays is heard from then on).
class DesktopApp {
public:
    // The caches' budgets: bakes and texts in screens of the window's pixels, sprite textures and
    // the sprite library's images in bytes.
    static constexpr double kBakeScreens = 2.5;
    static constexpr double kTextScreens = 0.5;
    static constexpr size_t kSpriteTextureBytes = size_t(6) << 20;
    static constexpr size_t kSpriteImageBytes = size_t(8) << 20;

    DesktopApp(engine::Engine& engine, WindowOptions options = {});
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // False when SDL has no display or no renderer; error() says why (starting "no display" when
    // no screen could be reached).
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    // Runs frames until the engine has quit (or maxFrames). Returns 0, or 1 when not ok().
    int Run();
    // One frame: events, step, draw, present, pacing. False once the engine has quit.
    bool RunFrame();
    // Turns one SDL event into input or a lifecycle notification (RunFrame calls it).
    void HandleEvent(const SDL_Event& event);

    // A PNG of the last frame's draw list, rendered offscreen at 720 x 1280.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const ViewTransform& view() const { return view_; }
    bool vsync() const { return vsync_; }
    bool suspended() const { return suspended_; }
    long frames() const { return frames_; }
    bool accelerated() const { return accelerated_; }
    // Milliseconds the last frame took to draw and present (not counting the engine's step).
    double lastDrawMs() const { return lastDrawMs_; }
    // Whether every sprite of the library has been drawn ahead (the worker is done).
    bool spritesReady() const { return spritesReady_; }
    // What draws the frames, with the window's caches (text, sprite textures, bakes).
    DrawListRasterizer* rasterizer() const { return rasterizer_.get(); }

private:
    void PrepareFirstFrame();
    void UpdateView();
    void SetBudgets();
    engine::Vector2 PointerFromWindow(int x, int y) const;
    void Pace(uint64_t frameStart);
    void SetPaused(bool paused);
    void AfterFirstFrame();
    void DeliverSprites();

    engine::Engine& engine_;
    WindowOptions options_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRasterizer> rasterizer_;
    ViewTransform view_;
    int windowW_ = 0, windowH_ = 0, outputW_ = 0, outputH_ = 0;
    bool vsync_ = false;
    bool paused_ = false;      // a pause has been notified (minimised)
    bool suspended_ = false;   // paused and its frame has run: the engine waits
    bool quitPending_ = false;
    uint64_t lastCounter_ = 0;
    uint64_t nextDeadline_ = 0;
    double fastFrames_ = 0;    // frames that came back far faster than the vsync period
    long frames_ = 0;
    bool audioInstalled_ = false;
    bool accelerated_ = false;
    double lastDrawMs_ = 0;
    std::unique_ptr<engine::SpriteLibraryWorker> spriteWorker_;
    bool spritesReady_ = false;
    // When the first frame's steps ended, for its log line.
    struct {
        std::chrono::steady_clock::time_point windowReady, stepped, prepared, drawn;
    } firstFrame_;
};

// Opens the window, runs the game until it quits and closes the window. Returns the process exit
// code: 0, or 1 when no window could be opened (the reason is logged).
int RunWindowed(engine::Engine& engine, const WindowOptions& options = {});

}  // namespace desktop
