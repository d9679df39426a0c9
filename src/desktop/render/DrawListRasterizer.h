#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_blendmode.h>
#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

#include "desktop/render/SpriteTextures.h"
#include "desktop/render/ViewTransform.h"
#include "desktop/text/FontService.h"
#include "desktop/text/TextCache.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    ~DrawListRasterizer();
    DrawListRasterizer(const DrawListRasterizer&) = delete;
    DrawListRasterizer& operator=(const DrawListRasterizer&) = delete;

    // Fills the whole output with `bars`, then the viewport with `background`.
    void Clear(const ViewTransform& view, engine::Color background, engine::Color bars = engine::Color::Black());
    // Draws the list and ends a text-cache frame.
    void Render(const engine::DrawList& list, const ViewTransform& view);

    TextCache& textCache() { return texts_; }
    SpriteTextures& spriteTextures() { return textures_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // Software renderers keep sprites drawn the same way frame after frame as ready-made textures,
    // tint included, and render texts in their colour (on by default there; see DrawBaked). Off
    // draws every sprite from its source each time and tints white texts when drawing them.
    void SetBaking(bool on);
    bool baking() const { return bake_; }
    size_t bakedCount() const;
    size_t bakedBytes() const { return bakedBytes_; }
    size_t bakeBudgetBytes = size_t(64) << 20;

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
    struct SpriteSource {
        SDL_Texture* texture = nullptr;  // null: a plain rectangle
        uint64_t id = 0;
        int width = 0, height = 0;
        engine::SpriteBorder border;
        float sliceScale = 1.f;
        bool opaque = false;  // every texel fully opaque
    };
    struct BakeKey {
        uint64_t texture = 0;
        float width = 0, height = 0;  // output pixels
        int32_t rotation = 0;         // hundredths of a degree
        engine::FillMethod fill = engine::FillMethod::None;
        float fillAmount = 1.f;
        bool fromEnd = false, flip = false, sliced = false;
        float sliceScale = 1.f;
        uint32_t color = 0xFFFFFFFF;  // RGBA: the tint is baked in as well
        friend bool operator==(const BakeKey&, const BakeKey&) = default;
    };
    struct BakeKeyHash {
        size_t operator()(const BakeKey& k) const;
    };
    struct Baked {
        SDL_Texture* texture = nullptr;  // null until drawn in two frames in a row
        int width = 0, height = 0;
        float centreX = 0, centreY = 0;  // where the sprite's centre is in the texture
        uint64_t lastUsed = 0;
        size_t bytes = 0;
        bool opaque = false;  // every pixel drawn and opaque: copied without blending
    };
    static constexpr uint64_t kBakeKeepFrames = 60;

    void DrawSpriteCommand(const engine::DrawSprite& s);
    void DrawSpriteDirect(const engine::DrawSprite& s, const SpriteSource& src, const ViewTransform& view,
                          SDL_Color color, SDL_BlendMode blend);
    bool DrawBaked(const engine::DrawSprite& s, const SpriteSource& src);
    bool Bake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key, Baked& out);
    void EndBakeFrame();
    void DropBake(Baked& b);
    void DrawTextCommand(const engine::DrawText& t);
    void ApplyClip();

    SDL_Renderer* renderer_;
    FontService& fonts_;
    SpriteTextures textures_;
    TextCache texts_;
    ViewTransform view_;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    bool bake_ = false;
    std::unordered_map<BakeKey, Baked, BakeKeyHash> bakes_;
    size_t bakedBytes_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace desktop
