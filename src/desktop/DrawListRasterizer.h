#pragma once
#include <vector>

#include <SDL2/SDL_rect.h>

#include "desktop/FontService.h"
#include "desktop/SpriteTextures.h"
#include "desktop/TextCache.h"
#include "desktop/ViewTransform.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Renderer;

namespace desktop {

// Draws a frame's draw list with an SDL renderer (a window's, or a software renderer into a
// surface): sprites with rotation, tint, alpha, 9-slicing and fill amounts (horizontal and
// vertical clip the sprite; radial draws a triangle fan), plain rectangles, texts through the
// text cache, and nested clip rectangles. Everything outside the logical screen's viewport stays
// untouched, so the bars of a letterboxed window keep their colour.
class DrawListRasterizer {
public:
    DrawListRasterizer(SDL_Renderer* renderer, FontService& fonts,
                       engine::SpriteLibrary& sprites = engine::SpriteLibrary::Shared());

    // Fills the whole output with `bars`, then the viewport with `background`.
    void Clear(const ViewTransform& view, engine::Color background, engine::Color bars = engine::Color::Black());
    // Draws the list and ends a text-cache frame.
    void Render(const engine::DrawList& list, const ViewTransform& view);

    TextCache& textCache() { return texts_; }
    SpriteTextures& spriteTextures() { return textures_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // One textured piece of a sprite: a destination rectangle in the sprite's local logical space
    // and the matching source rectangle in texels.
    struct Piece {
        float x0, y0, x1, y1;  // destination
        float u0, v0, u1, v1;  // source
    };
    // The pieces of a sprite drawn into `dest` (one, or up to nine when 9-sliced), clipped to the
    // fill amount for horizontal and vertical fills. Exposed for tests.
    static std::vector<Piece> LayoutPieces(const engine::DrawSprite& s, int texWidth, int texHeight,
                                           engine::SpriteBorder border);
    // The outline of a radial fill inside `dest`, clockwise from the top (counter-clockwise with
    // fillFromEnd): the centre first, then points on the edge. Empty for an amount of 0.
    static std::vector<engine::Vector2> RadialFan(const engine::Rect& dest, float amount, bool counterClockwise);

private:
    void DrawSpriteCommand(const engine::DrawSprite& s);
    void DrawTextCommand(const engine::DrawText& t);
    void ApplyClip();

    SDL_Renderer* renderer_;
    FontService& fonts_;
    SpriteTextures textures_;
    TextCache texts_;
    ViewTransform view_;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
};

}  // namespace desktop
