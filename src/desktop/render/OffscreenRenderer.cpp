/*
 * Owns a 32-bit surface, a software renderer that draws into it and a rasterizer on top, so a draw
 * list can be turned into pixels without a window. Construction stops at the first failure, so
 * methods check what they need before using it. After a frame is rendered, the surface can be read
 * pixel by pixel, converted to an image or saved as PNG.
 */
#include "desktop/render/OffscreenRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/log/Debug.h"

namespace desktop {

OffscreenRenderer::OffscreenRenderer(int width, int height, FontService& fonts, engine::SpriteLibrary& sprites)
    : width_(width > 0 ? width : 720), height_(height > 0 ? height : 1280) {
    // ARGB8888 has the channel masks SetDirectTarget asks for, so baked sprites can be composited
    // straight into this surface.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        engine::Debug::LogError("[OffscreenRenderer] cannot make a {}x{} surface: {}", width_, height_, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        engine::Debug::LogError("[OffscreenRenderer] cannot make a software renderer: {}", SDL_GetError());
        return;
    }
    rasterizer_ = std::make_unique<DrawListRasterizer>(renderer_, fonts, sprites);
    // The pointer is captured by value, so the surface must outlive the rasterizer.
    rasterizer_->SetDirectTarget([surface = surface_] { return surface; });
}

OffscreenRenderer::~OffscreenRenderer() {
    rasterizer_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Render(const engine::DrawList& list, engine::Color background) {
    if (!ok()) return;
    const ViewTransform view = ViewTransform::Letterbox(width_, height_);
    rasterizer_->Render(list, view, background);
    // Carries out the commands SDL still has queued, so the surface holds the finished frame when
    // it is read.
    SDL_RenderPresent(renderer_);
}

engine::Image::Pixel OffscreenRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are stepped by pitch, in bytes, which may be more than width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t value;
    std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    engine::Image::Pixel p;
    SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

engine::Image OffscreenRenderer::ToImage() const {
    engine::Image image(width_, height_);
    // RGBA32 means R, G, B, A in byte order on any processor. Without a surface the image keeps
    // the pixels it was constructed with.
    if (surface_)
        SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.pitch());
    return image;
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string* error) const {
    // Logs the message, hands it to the caller if wanted and returns false, so each check can end
    // in one statement.
    auto fail = [&](const std::string& why) {
        const std::string message = "cannot write screenshot " + path + ": " + why;
        engine::Debug::LogError("[OffscreenRenderer] {}", message);
        if (error) *error = message;
        return false;
    };
    if (!surface_) return fail("no surface");
    if (path.empty()) return fail("empty file name");
    if (IMG_SavePNG(surface_, path.c_str()) != 0) return fail(IMG_GetError());
    return true;
}

bool SaveScreenshot(const engine::DrawList& list, const std::string& path, engine::Color background,
                    std::string* error) {
    OffscreenRenderer offscreen;
    // The constructor has already logged SDL's reason, so the caller gets only the outcome.
    if (!offscreen.ok()) {
        if (error) *error = "cannot write screenshot " + path + ": no offscreen renderer";
        return false;
    }
    offscreen.Render(list, background);
    return offscreen.SavePng(path, error);
}

}  // namespace desktop
