/*
 * Runs the desktop app without a display or sound card and checks what its SDL side does to the
 * engine. A test puts hand-made SDL events in SDL's queue, RunFrame takes them out and steps the
 * engine, and the result is read back from Input, Time, the lifecycle probe or the render hub.
 * Later tests build their own app, to look at start-up without a display, the choice of renderer,
 * sprite loading and memory. The SDL variables belong to the whole process and count when an app
 * starts, so they are set before the app is constructed, and a value left behind reaches the tests
 * that follow.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/audio/MixerAudioBackend.h"
#include "desktop/window/DesktopApp.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/time/Time.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Records the lifecycle hooks the backend's notifications lead to.
class LifecycleProbe : public engine::Component {
public:
    // Kept in order of arrival. Tests compare the whole list, so a hook that ran twice or out of
    // turn fails as well as a missing one.
    std::vector<std::string> events;
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { events.push_back("quit"); }
};

// Gives each test a fresh engine with a hidden app on it, and helpers that queue events as SDL
// would. The helpers only queue: nothing reaches the engine until the test calls RunFrame.
class DesktopBackend : public ::testing::Test {
protected:
    // Runs once, before the first test's app starts SDL. The last argument of 1 replaces a value
    // inherited from the shell, so a developer's own settings do not change the result.
    static void SetUpTestSuite() {
        // No display and no sound card: SDL's offscreen video and dummy audio drivers.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The software renderer, as on a machine without a GPU, so every machine draws the same.
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    // A failed ASSERT here makes gtest skip the test body, so the tests may use app and probe
    // without checking them.
    void SetUp() override {
        desktop::WindowOptions options;
        options.hidden = true;
        app = std::make_unique<desktop::DesktopApp>(engine, options);
        ASSERT_TRUE(app->ok()) << app->error();
        app->RunFrame();  // takes the window's own start-up events before the probe listens
        // The game object holds the component; the fixture only keeps a pointer to look at its
        // events.
        probe = engine::CreateGameObject("Probe")->AddComponent<LifecycleProbe>();
    }
    // The app goes while the engine it was built on is still alive.
    void TearDown() override { app.reset(); }

    // SDL copies the event into its queue, so the helpers can pass a local. SDL_PushEvent returns
    // 1 when queued, 0 when a filter dropped it and a negative number on error. A failed ASSERT
    // leaves this helper but not the test that called it.
    void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        // The ID ties the event to the app's window, as on a real event; zero would name no
        // window.
        ev.window.windowID = SDL_GetWindowID(app->window());
        ev.window.event = static_cast<Uint8>(id);
        Push(ev);
    }
    // Only the keycode is filled in and the scancode stays unknown, so the key has to be
    // recognised by its keycode. `repeat` marks the presses a system sends while a key is held.
    void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.windowID = SDL_GetWindowID(app->window());
        ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.repeat = repeat;
        ev.key.keysym.sym = key;
        Push(ev);
    }
    // x and y are window pixels from the top-left corner, not logical units: at the default size
    // 54 here is 72 in the game.
    void PushButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event ev{};
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.windowID = SDL_GetWindowID(app->window());
        ev.button.button = button;
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = x;
        ev.button.y = y;
        Push(ev);
    }
    void PushMotion(int x, int y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = SDL_GetWindowID(app->window());
        ev.motion.x = x;
        ev.motion.y = y;
        Push(ev);
    }

    // Declared before the app, so it is also destroyed after it if TearDown has not already
    // dropped the app.
    engine::Engine engine;
    std::unique_ptr<desktop::DesktopApp> app;
    LifecycleProbe* probe = nullptr;
};

TEST_F(DesktopBackend, StartsOnTheOffscreenDriverWithAPhoneShapedWindow) {
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    int w = 0, h = 0;
    SDL_GetWindowSize(app->window(), &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_TRUE(SDL_GetWindowFlags(app->window()) & SDL_WINDOW_RESIZABLE);
    // 540 / 720 and 960 / 1280 are both 0.75, so the logical screen fills the default window
    // without bars.
    EXPECT_FLOAT_EQ(app->view().scale, 0.75f);
    ASSERT_NE(engine::RenderHub::Current(), nullptr) << "the backend adds a render hub when there is none";
    EXPECT_TRUE(engine::RenderHub::Current()->enabled());

    // SetUp has already run a frame, so the count is compared with where it stood, not with zero.
    const int before = engine::Time::frameCount();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->RunFrame());
    EXPECT_EQ(engine::Time::frameCount(), before + 3);
    EXPECT_GT(engine::Time::unscaledDeltaTime(), 0.f) << "steps with the real frame time";
}

TEST_F(DesktopBackend, MouseIsThePrimaryPointerInLogicalSpaceFromTheBottomLeft) {
    // 270 / 0.75 = 360 and 480 / 0.75 = 640. At the centre the flip of y changes nothing (1280 -
    // 640 = 640), so this step checks the scale alone and the press below checks the flip.
    PushMotion(270, 480);  // the window's centre at the default 540 x 960
    app->RunFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 360.f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 640.f);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // 54 / 0.75 = 72 and 96 / 0.75 = 128 from the top, which is 1280 - 128 = 1152 from the bottom.
    // No motion event comes first: the press itself carries the position.
    PushButton(54, 96, true);  // a tenth in from the top-left corner
    app->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 72.f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1280.f - 128.f);

    // A right-button release while the left is held: taken for the pointer, it would end the
    // press.
    PushButton(54, 96, false, SDL_BUTTON_RIGHT);  // other buttons are not the pointer
    app->RunFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    PushButton(60, 100, false);
    app->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The wheel, for one frame, in notches; a flipped one (natural scrolling) turned back.
    for (const bool flipped : {false, true}) {
        // SDL reports a flipped wheel with the opposite sign, so +2 flipped and -2 normal are the
        // same turn and both must read -2. The whole and the precise amounts are set alike, so the
        // result does not depend on which one is read.
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.windowID = SDL_GetWindowID(app->window());
        ev.wheel.y = flipped ? 2 : -2;
        ev.wheel.preciseY = flipped ? 2.f : -2.f;
        ev.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        Push(ev);
        app->RunFrame();
        EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -2.f) << (flipped ? "flipped" : "normal");
        // No wheel event is queued for this frame, so a delta that was kept or added up would show
        // here.
        app->RunFrame();
        EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.f);
    }
}

TEST_F(DesktopBackend, KeysArriveForOneFrameAndRepeatsAreIgnored) {
    PushKey(SDLK_ESCAPE, true);
    app->RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A repeat taken as a new press would set GetKeyDown again; the key must merely stay held.
    PushKey(SDLK_ESCAPE, true, /*repeat=*/true);
    app->RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Two keys change within one frame, and neither event may hide the other.
    PushKey(SDLK_ESCAPE, false);
    PushKey(SDLK_s, true);
    app->RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
}

TEST_F(DesktopBackend, FocusMinimiseAndCloseBecomeLifecycleNotifications) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    app->RunFrame();
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur"}));

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    app->RunFrame();  // delivers the pause
    EXPECT_EQ(probe->events.back(), "pause");
    EXPECT_TRUE(app->suspended());
    // While suspended RunFrame can still be called and still handles events, which is how the
    // restore below gets through, but the engine's frame count stands still.
    const int frame = engine::Time::frameCount();
    app->RunFrame();
    EXPECT_EQ(engine::Time::frameCount(), frame) << "a minimised game does not step";

    // Both events are handled in one RunFrame, in the order queued, and that same call steps the
    // game once: hence frame + 1, and resume before focus in the list.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    app->RunFrame();
    EXPECT_FALSE(app->suspended());
    EXPECT_EQ(engine::Time::frameCount(), frame + 1);
    EXPECT_LT(engine::Time::unscaledDeltaTime(), 0.1f) << "the time minimised is not one long frame";
    EXPECT_EQ(probe->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // False tells the caller's loop to stop. The quit hook has already run by the time it returns.
    EXPECT_FALSE(app->RunFrame());
    EXPECT_EQ(probe->events.back(), "quit");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DesktopBackend, QuitEventEndsTheRunAndMaxFramesStopsIt) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before Run, because Run does not return until the run has ended.
    Push(quit);
    // 0 is a run that ended normally; an app that failed to start returns 1.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"quit"}));
}

TEST_F(DesktopBackend, DrawsTheRenderHubsListAndScreenshotsIt) {
    // The lambda is called while a frame builds its draw list, so the list holds the sprite only
    // after the RunFrame below.
    engine::RenderHub::Current()->AddLayerRenderer(0, [](engine::DrawList& list) {
        engine::DrawSprite s;
        // The left half of the 720 x 1280 logical screen, so the red ends at column 360.
        s.dest = {0, 0, 360, 1280};
        s.color = engine::Color::Red();
        list.Add(s);
    });
    app->RunFrame();
    ASSERT_FALSE(engine::RenderHub::Current()->drawList().commands().empty());

    // The process ID keeps test processes running side by side from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("desktop-app-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(app->SaveScreenshot(path.string(), &error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so index 0 is red
    // and 1 is green.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // The offsets take the picture as 720 x 1280, not the window's 540 x 960: row 640, with
    // columns 100 and 600 on either side of the red edge at 360. Rows are stepped by pitch, since
    // a surface may pad them.
    const auto* left = static_cast<const uint8_t*>(rgba->pixels) + 640 * rgba->pitch + 100 * 4;
    const auto* right = static_cast<const uint8_t*>(rgba->pixels) + 640 * rgba->pitch + 600 * 4;
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0);
    EXPECT_NE(right[0], 255) << "the right half shows the background";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
}

TEST(DesktopBackendWithoutDisplay, ReportsClearlyThatThereIsNoDisplay) {
    // A driver name SDL does not have makes its video start fail whatever the machine offers.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    engine::Engine engine;
    desktop::DesktopApp app(engine, {});
    EXPECT_FALSE(app.ok());
    EXPECT_NE(app.error().find("no display"), std::string::npos) << app.error();
    // Run on an app that did not start returns 1 at once, so a program can pass the result on as
    // its exit code.
    EXPECT_EQ(app.Run(), 1);
    // Put back for the tests that run later in this process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Restores the variables a test takes away.
class SavedEnvironment {
public:
    // The values are copied, as a later setenv may invalidate the pointer getenv returned. An
    // unset variable is kept as nullopt, which is not the same as one set to an empty string.
    explicit SavedEnvironment(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            const char* v = std::getenv(n.c_str());
            values_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Being a destructor, it also runs when an ASSERT or GTEST_SKIP leaves the test early.
    ~SavedEnvironment() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (values_[i]) setenv(names_[i].c_str(), values_[i]->c_str(), 1);
            else unsetenv(names_[i].c_str());
        }
    }

private:
    // Runs parallel to values_: the value at index i belongs to the name at index i.
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
};

// Without a display SDL settles on its offscreen driver, which would run a window nobody sees
// for ever; only a run that asked for that driver (tests) or for a screenshot may use it.
TEST(DesktopBackendWithoutDisplay, TheOffscreenFallbackIsNoDisplayUnlessAScreenshotIsWanted) {
    SavedEnvironment saved({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    // With all three gone SDL has to choose a driver by itself, which is the case under test.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    engine::Engine engine;
    {
        // Declared before the app, so it catches what the constructor logs. The block ends the
        // first app before the second one starts.
        engine::LogCapture log;
        desktop::DesktopApp app(engine, {});
        // SDL may still reach a screen without these variables, and then the fallback cannot be
        // brought about on this machine.
        if (app.ok()) GTEST_SKIP() << "SDL reached a screen through " << SDL_GetCurrentVideoDriver();
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with this text.
        EXPECT_EQ(app.error().rfind("no display (DISPLAY and WAYLAND_DISPLAY are unset)", 0), 0u) << app.error();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no display"));
        EXPECT_EQ(app.Run(), 1);
    }
    desktop::WindowOptions screenshot;
    // The same environment as above; this option is what makes the offscreen driver acceptable.
    screenshot.allowOffscreen = true;
    screenshot.hidden = true;
    screenshot.audio = false;
    desktop::DesktopApp app(engine, screenshot);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_TRUE(app.RunFrame());
}

// No GPU to speak of: SDL's software renderer, and no OpenGL context opened behind it just to see
// whether a texture would present the window faster.
TEST(DesktopBackendRenderer, WithoutAScreenOrGpuTheSoftwareRendererDrawsWithoutOpeningGl) {
    SavedEnvironment saved({"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"});
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The fixture's suite sets this variable to "software" for the whole process. Without removing
    // it the app's own choice would not be tested.
    unsetenv("SDL_RENDER_DRIVER");
    engine::Engine engine;
    engine::LogCapture log;
    desktop::WindowOptions options;
    options.hidden = true;
    options.audio = false;
    desktop::DesktopApp app(engine, options);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_FALSE(app.accelerated());
    EXPECT_FALSE(app.vsync()) << "software frames are paced by the app";
    ASSERT_TRUE(app.RunFrame());
    // Asked after a frame was drawn, so a context left current by start-up or by drawing would
    // show.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "software renderer (the offscreen video driver shows nothing on a screen), vsync off"));
}

// The first frame does not wait for the whole sprite library: it draws what it shows, the rest is
// drawn on a worker after it, and the sound device opens after it, keeping what already plays.
TEST(DesktopBackendStartUp, TheFirstFrameDrawsWhatItShowsAndTheRestFollows) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Guards madeOn, which the sprite functions write on whichever thread draws the sprite. Both
    // are declared before the app and so outlast it.
    std::mutex mutex;
    std::map<std::string, std::thread::id> madeOn;
    auto& library = engine::SpriteLibrary::Shared();
    for (const char* name : {"startup_backdrop", "startup_enemy", "startup_boss"}) {
        // The lock covers just the note of the thread; the image is made outside it, so drawing on
        // one thread does not hold up another.
        library.Register(name, [&mutex, &madeOn, name] {
            {
                std::lock_guard lock(mutex);
                madeOn[name] = std::this_thread::get_id();
            }
            engine::Sprite s;
            s.image = engine::Image(16, 16);
            return s;
        });
    }
    engine::Engine engine;
    // Starts playing before there is an app, and so before the mixer exists. The ChannelOf check
    // below passes only if opening the device takes over sources that already play.
    auto* music = engine::CreateGameObject("Music")->AddComponent<engine::AudioSource>();
    music->clip = "music";
    music->loop = true;
    music->Play();  // as the battle scene does while it loads
    desktop::WindowOptions options;
    options.hidden = true;
    desktop::DesktopApp app(engine, options);
    ASSERT_TRUE(app.ok()) << app.error();
    engine::RenderHub::Current()->AddLayerRenderer(0, [](engine::DrawList& list) {
        engine::DrawSprite s;
        // The one sprite the frame asks for; the enemy and the boss are left for the worker.
        s.sprite = "startup_backdrop";
        s.dest = {0, 0, 720, 1280};
        list.Add(s);
    });
    EXPECT_TRUE(madeOn.empty()) << "nothing is drawn before the first frame asks for it";

    ASSERT_TRUE(app.RunFrame());
    {
        // Released at the end of the block, since the worker needs the same mutex while the loop
        // below runs frames.
        std::lock_guard lock(mutex);
        ASSERT_TRUE(madeOn.contains("startup_backdrop"));
        // The backdrop is drawn on the thread that runs the frame, as the frame cannot be shown
        // without it.
        EXPECT_EQ(madeOn["startup_backdrop"], std::this_thread::get_id());
    }
    auto* mixer = dynamic_cast<desktop::MixerAudioBackend*>(&engine::AudioBackend::Current());
    ASSERT_NE(mixer, nullptr) << "the sound device opens after the first frame";
    EXPECT_GE(mixer->ChannelOf(music->GetInstanceID()), 0) << "the music started before it is heard";

    // The bound turns a worker that never finishes into a failure instead of a test that hangs.
    for (int i = 0; i < 300 && !app.spritesReady(); ++i) app.RunFrame();
    ASSERT_TRUE(app.spritesReady());
    EXPECT_NE(library.Find("startup_enemy"), nullptr);
    std::lock_guard lock(mutex);
    EXPECT_NE(madeOn["startup_boss"], std::this_thread::get_id()) << "drawn on the worker";
    EXPECT_EQ(library.PendingJobs().size(), 0u);
}

}  // namespace

namespace {

// Thirty worlds and more, each with a backdrop as big as the screen, shown one after another in
// the window: each backdrop is drawn when its world is shown (never ahead), and what the window
// keeps of them (images, textures, bakes) stays within its budgets, not growing with the worlds.
TEST(DesktopBackendMemory, ManyWorldsTakeNoMoreThanTheBudgetsWhateverTheirNumber) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    constexpr int kWorlds = 36;
    auto& library = engine::SpriteLibrary::Shared();
    std::vector<int> made(kWorlds, 0);
    for (int w = 0; w < kWorlds; ++w)
        library.RegisterOnDemand("memory_world_" + std::to_string(w), [&made, w] {
            // Counts how often each world is drawn: 0 is never shown, 2 would be drawn again.
            ++made[static_cast<size_t>(w)];
            engine::Sprite s;
            s.image = engine::Image(360, 640);
            // The blue byte tells the worlds apart, as w * 7 goes up to 35 * 7 = 245 and still
            // fits. x + w can pass 255 and wraps in the cast.
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < 360; ++x) s.image.Set(x, y, {uint8_t(x + w), uint8_t(y), uint8_t(w * 7), 255});
            return s;
        });
    engine::Engine engine;
    desktop::WindowOptions options;
    options.hidden = true;
    options.audio = false;
    desktop::DesktopApp app(engine, options);
    ASSERT_TRUE(app.ok()) << app.error();
    // Captured by reference: the layer reads it on each frame, so changing the number is what
    // changes the world on screen.
    int shown = 0;
    engine::RenderHub::Current()->AddLayerRenderer(0, [&shown](engine::DrawList& list) {
        engine::DrawSprite s;
        s.sprite = "memory_world_" + std::to_string(shown);
        s.dest = {0, 0, 720, 1280};
        list.Add(s);
    });
    // The library is shared by the process, so sprites registered by earlier tests may have to be
    // drawn first.
    for (int i = 0; i < 200 && !app.spritesReady(); ++i) app.RunFrame();
    ASSERT_TRUE(app.spritesReady());
    // World 0 is on screen during the wait, so 35 of the 36 must still be undrawn.
    EXPECT_EQ(std::count(made.begin(), made.end(), 0), kWorlds - 1) << "only the world shown is drawn";

    desktop::DrawListRasterizer& r = *app.rasterizer();
    // Four bytes a pixel: 921,600 bytes for one backdrop, about 33 million for all 36.
    const size_t backdrop = 360 * 640 * 4;
    size_t most = 0;
    // The loop counter is the variable the layer reads. It ends at 36, a world that is not
    // registered, so no frame may run after the loop.
    for (shown = 0; shown < kWorlds; ++shown)
        for (int frame = 0; frame < 4; ++frame) {
            // Four frames a world cover both the one that first draws the backdrop and those that
            // reuse it. The budgets are checked after each, so a short overshoot fails too.
            ASSERT_TRUE(app.RunFrame());
            EXPECT_LE(library.madeBytes(), desktop::DesktopApp::kSpriteImageBytes);
            EXPECT_LE(r.spriteTextures().bytes(), desktop::DesktopApp::kSpriteTextureBytes);
            EXPECT_LE(r.bakedBytes(), r.bakeBudgetBytes);
            // The peak of the three stores added together, not the largest of any one.
            most = std::max(most, library.madeBytes() + r.spriteTextures().bytes() + r.bakedBytes());
        }
    EXPECT_GE(r.bakedCount(), 1u) << "the backdrop shown is baked to the window's size";
    EXPECT_LT(most, kWorlds * backdrop) << "not a copy of every world kept";
    // World 0, drawn during the wait above, must not be drawn again when the loop starts with it.
    EXPECT_EQ(std::count(made.begin(), made.end(), 1), kWorlds) << "each drawn once, when shown";
}

}  // namespace
