#pragma once
// The game and the desktop backend together, as the application links them: the battle scene in
// a hidden window drawn by SDL's software renderer, and what the window and the offscreen
// screenshot show of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop/window/DesktopApp.h"
#include "engine/StandardSystems.h"
#include "engine/core/Engine.h"
#include "engine/io/TempDir.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/scenes/GameScene.h"

namespace app_test {

struct Rgba {
    int r = 0, g = 0, b = 0;
};

// A picture read into RGBA bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    Rgba At(float x, float y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        const std::uint8_t* p = &pixels[static_cast<std::size_t>((py * width + px) * 4)];
        return {p[0], p[1], p[2]};
    }
    std::size_t Colours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            seen.insert(std::uint32_t(pixels[i]) << 16 | std::uint32_t(pixels[i + 1]) << 8 | pixels[i + 2]);
        return seen.size();
    }
    // How many pixels of `area` (in 720 x 1280 logical pixels, scaled to this picture) differ
    // from `other` by more than `tolerance` in a channel.
    int DifferingIn(const Picture& other, engine::Rect area, int tolerance = 24) const {
        const float scale = static_cast<float>(width) / 720.f;
        int count = 0;
        for (int y = static_cast<int>(area.y * scale); y < static_cast<int>(area.YMax() * scale); ++y)
            for (int x = static_cast<int>(area.x * scale); x < static_cast<int>(area.XMax() * scale); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const Rgba a = At(x, y), b = other.At(x, y);
                count += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
                         std::abs(a.b - b.b) > tolerance;
            }
        return count;
    }
};

class DesktopFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The graphics drivers the offscreen video driver loads keep state until exit; kept loaded,
        // the sanitizer build can name them when it lists what they keep (tests/lsan.supp).
        for (const char* driver : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libudev.so.1",
                                   "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(driver, RTLD_NOW | RTLD_NODELETE);
    }
    void SetUp() override { Open(); }
    // The battle scene (or `scene`) in a window, on the saved settings the data folder holds.
    void Open(const std::string& scene = game::kGameSceneName) {
        store = engine::SettingsStore::OpenInDir(dir.Path());
        engine::PlayerPrefs::Use(store.get());
        engine = std::make_unique<engine::Engine>();
        engine::InstallStandardSystems(*engine);
        desktop::WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        app = std::make_unique<desktop::DesktopApp>(*engine, options);
        ASSERT_TRUE(app->ok()) << app->error();
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(scene);
        Frames(3);
    }
    void TearDown() override { Close(); }
    void Close() {
        app.reset();
        engine.reset();
        engine::PlayerPrefs::Use(nullptr);
        store.reset();
    }
    // Back to a fresh installation: nothing saved.
    void Uninstall() {
        Close();
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(entry);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }
    Picture Window() {
        Picture pic;
        SDL_GetRendererOutputSize(app->renderer(), &pic.width, &pic.height);
        pic.pixels.resize(static_cast<std::size_t>(pic.width * pic.height * 4));
        EXPECT_EQ(SDL_RenderReadPixels(app->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pic.pixels.data(), pic.width * 4), 0)
            << SDL_GetError();
        return pic;
    }
    Picture Screenshot() {
        Picture pic;
        const auto path = std::filesystem::temp_directory_path() / ("battle-screen-" + std::to_string(::getpid()) + ".png");
        std::string error;
        EXPECT_TRUE(app->SaveScreenshot(path.string(), &error)) << error;
        SDL_Surface* png = IMG_Load(path.string().c_str());
        if (!png) return pic;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        pic.width = rgba->w;
        pic.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            pic.pixels.insert(pic.pixels.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
        std::filesystem::remove(path);
        return pic;
    }

    engine::testing::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::DesktopApp> app;
};

}  // namespace app_test
