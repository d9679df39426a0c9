#pragma once
#include <memory>
#include <string>

#include "desktop/render/DrawListRasterizer.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace desktop {

// Renders draw lists with SDL's software renderer into a surface in memory: screenshots and
// tests need no display, no video driver and not even SDL_Init. The surface is 720 x 1280 unless
// another size is asked for (the logical screen is then letterboxed into it).
class OffscreenRenderer {
public:
    explicit OffscreenRenderer(int width = 720, int height = 1280,
                               FontService& fonts = FontService::Instance(),
                               engine::SpriteLibrary& sprites = engine::SpriteLibrary::Shared());
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when SDL could not make the surface or the renderer (the reason is logged).
    bool ok() const { return renderer_ != nullptr; }

    // Clears to `background` and draws the list.
    void Render(const engine::DrawList& list, engine::Color background = engine::Color::Black());

    // The pixel at (x, y) from the top-left of the surface.
    engine::Image::Pixel PixelAt(int x, int y) const;
    // A copy of the surface as RGBA8.
    engine::Image ToImage() const;
    // Writes the surface as a PNG. On failure returns false and sets `error` to a message that
    // names the file.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    DrawListRasterizer& rasterizer() { return *rasterizer_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRasterizer> rasterizer_;
};

// Renders the list offscreen at 720 x 1280 and writes it as a PNG.
bool SaveScreenshot(const engine::DrawList& list, const std::string& path,
                    engine::Color background = engine::Color::Black(), std::string* error = nullptr);

}  // namespace desktop
