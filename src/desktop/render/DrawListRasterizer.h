#pragma once
#include <cstdint>
#include <functional>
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
struct SDL_Surface;
struct SDL_Texture;

namespace desktop {

// Draws a frame's draw list with an SDL renderer (a window's, or a software renderer into a
// surface): sprites with rotation, tint, alpha, 9-slicing and fill amounts (horizontal and
// vertical clip the sprite; radial draws a triangle fan), plain rectangles, texts through the
// text cache, and nested clip rectangles. Everything outside the logical screen's viewport stays
// untouched, so the bars of a letterboxed window keep their colour. The bakes of software
// rendering are in SpriteBakes.cpp, the placement both share in RasterGeometry.h.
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
    // Renders the texts of a list into the text cache, as Render would before drawing them, those
    // of different fonts side by side on up to `threads` threads (a first frame does it while
    // other threads draw its sprites).
    void PrepareTexts(const engine::DrawList& list, const ViewTransform& view, unsigned threads = 1);

    TextCache& textCache() { return texts_; }
    SpriteTextures& spriteTextures() { return textures_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // Software renderers keep sprites drawn the same way frame after frame as ready-made textures,
    // tint included, and render texts in their colour (on by default there; see DrawBaked). Off
    // draws every sprite from its source each time and tints white texts when drawing them.
    void SetBaking(bool on);
    bool baking() const { return bake_; }
    // With a software renderer whose output surface this process can reach (a window's surface,
    // an offscreen one), baked sprites keep their texels here and are composited into the surface
    // row by row: a copy where they are opaque, a blend (the same arithmetic as SDL's) where they
    // are not, nothing where they are empty. `target` gives the surface of the frame (a window's
    // changes when it is resized). Not taken for a surface other than 32-bit RGB in SDL's
    // ARGB order.
    void SetDirectTarget(std::function<SDL_Surface*()> target);
    bool direct() const { return static_cast<bool>(directTarget_); }
    size_t bakedCount() const;
    size_t bakedBytes() const { return bakedBytes_; }
    // How many bakes were made so far (kept or not).
    uint64_t bakesMade() const { return bakesMade_; }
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

    // A baked sprite as drawn: the parts of its texture worth drawing, each copied without
    // blending where every texel is opaque or blended where some are not; fully transparent
    // tiles are left out. Exposed for tests.
    struct CoverPiece {
        SDL_Rect rect;  // in the texture, and offset by the same amount on screen
        bool opaque;
    };
    // Covers the texels of an ARGB image whose alpha is not 0 with tiles of `tile` pixels: runs of
    // tiles of one kind along a band merge, and bands of the same runs merge downwards. Empty when
    // the image is too small to gain from it or the pieces would be too many.
    static std::vector<CoverPiece> CoverPieces(const uint32_t* argb, int width, int height, int tile = 16);

private:
    struct SpriteSource {
        SDL_Texture* texture = nullptr;  // null: a plain rectangle
        uint64_t id = 0;
        int width = 0, height = 0;
        engine::SpriteBorder border;
        float sliceScale = 1.f;
        bool opaque = false;  // every texel fully opaque
        bool uniform = false; // every texel `argb`
        uint32_t argb = 0;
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
        // The part of the bake kept, in its pixels: all of it when `keptW` is 0, else the part
        // that shows on the screen of a large bake that is mostly off it (a backdrop's mirrored
        // copy above the map), which then holds for that place only.
        int32_t keptX = 0, keptY = 0, keptW = 0, keptH = 0;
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
        uint64_t retryAfter = 0;  // a bake the budget had no room for is not made again before
        size_t refusedBytes = 0;  // and then only once there is room for what it would keep
        SDL_Rect kept{0, 0, 0, 0};  // the part kept (pieces and texels are placed in it)
        size_t bytes = 0;
        bool opaque = false;  // every pixel drawn and opaque: copied without blending
        std::vector<CoverPiece> pieces;  // drawn piece by piece (see CoverPieces), unless empty
        // When composited directly (the texture is then null), ARGB: the texels of the whole bake,
        // row by row; or, when it is drawn in pieces, those of each piece, one piece after the
        // other (from `offsets`, rows the piece's width apart); or, for a bake each of whose rows
        // is of one colour (a gradient from top to bottom), one texel a row (`rows`).
        std::vector<uint32_t> texels;
        std::vector<size_t> offsets;
        bool rows = false;
    };
    static bool Made(const Baked& b) { return b.texture || !b.texels.empty(); }
    void Composite(const Baked& b, const SDL_Rect& dst);
    void FillDirect(const SDL_Rect& dst, uint32_t argb);
    // Runs `draw(pixels, pitch, clip)` on this frame's locked surface, after what SDL has queued.
    template <class Draw>
    void DrawIntoSurface(Draw&& draw);
    static constexpr uint64_t kBakeKeepFrames = 60;
    static constexpr long kCoverMinPixels = 96 * 96;  // smaller bakes are copied whole
    static constexpr size_t kCoverMaxPieces = 64;
    static constexpr int kCoverTile = 16;
    // A bake composited directly is read back a band of this many rows at a time (a multiple of
    // the tile), so that making one takes little more memory than its texture and what it keeps.
    static constexpr int kBakeBandRows = 64;
    // The tiles of `rows` rows of an ARGB image, one kind each (empty, opaque or mixed), appended
    // to `kinds` a band of tiles after another; the pieces that cover the tiles shown.
    static void AddTileKinds(const uint32_t* argb, int width, int rows, int tile, std::vector<uint8_t>& kinds);
    static std::vector<CoverPiece> PiecesOf(const std::vector<uint8_t>& kinds, int width, int height, int tile);

    void DrawSpriteCommand(const engine::DrawSprite& s);
    void DrawSpriteDirect(const engine::DrawSprite& s, const SpriteSource& src, const ViewTransform& view,
                          SDL_Color color, SDL_BlendMode blend);
    bool DrawBaked(const engine::DrawSprite& s, const SpriteSource& src);
    // The size of a bake in pixels: its sprite's box, turned.
    static bool BakeSize(const BakeKey& key, int& width, int& height);
    // What drawing a bake takes: its size and the sprite drawn into it, about the bake's centre.
    struct BakePlan {
        int width = 0, height = 0;
        engine::DrawSprite local;
        ViewTransform at;
        bool opaque = false;
    };
    bool PlanBake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key, BakePlan& plan) const;
    // Makes the bake: into a texture of its own, or its texels when composited directly.
    bool Bake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key, Baked& out);
    bool BakeTexture(const SpriteSource& src, const BakePlan& plan, Baked& out);
    bool BakeTexels(const SpriteSource& src, const BakePlan& plan, Baked& out);
    // Drops the least recently drawn bakes drawn neither in this frame nor in the last until
    // `bytes` more fit the budget; false when they do not.
    bool MakeRoom(size_t bytes);
    // Whether MakeRoom(bytes) would succeed.
    bool RoomFor(size_t bytes) const;
    void EndBakeFrame();
    void DropBake(Baked& b);
    void DrawTextCommand(const engine::DrawText& t);
    const TextCache::Entry* TextFor(const engine::DrawText& t);
    void ApplyClip();

    SDL_Renderer* renderer_;
    FontService& fonts_;
    SpriteTextures textures_;
    TextCache texts_;
    ViewTransform view_;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    bool bake_ = false;
    std::function<SDL_Surface*()> directTarget_;
    SDL_Surface* direct_ = nullptr;  // this frame's, when compositing directly
    std::unordered_map<BakeKey, Baked, BakeKeyHash> bakes_;
    std::vector<uint32_t> fillRow_;
    size_t bakedBytes_ = 0;
    uint64_t bakesMade_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace desktop
