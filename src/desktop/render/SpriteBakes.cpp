// The rasteriser's bakes: sprites drawn the same way frame after frame in software rendering,
// kept ready-made and copied, or composited straight into the renderer's surface.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop/render/Blend.h"
#include "desktop/render/DrawListRasterizer.h"
#include "desktop/render/RasterGeometry.h"

namespace desktop {

using namespace raster;

size_t DrawListRasterizer::BakeKeyHash::operator()(const BakeKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.texture);
    auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto bits = [](float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; };
    mix((uint64_t(bits(k.width)) << 32) | bits(k.height));
    mix((uint64_t(uint32_t(k.rotation)) << 32) | bits(k.fillAmount));
    mix((uint64_t(bits(k.sliceScale)) << 32) | (uint64_t(k.fill) << 8) | (k.fromEnd << 2) | (k.flip << 1) | k.sliced);
    mix(k.color);
    mix((uint64_t(uint32_t(k.keptX)) << 32) | uint32_t(k.keptY));
    mix((uint64_t(uint32_t(k.keptW)) << 32) | uint32_t(k.keptH));
    return h;
}

// In software rendering, scaling, turning, slicing or tinting a texture is several times slower per
// pixel than copying it pixel for pixel (tinting about five times). A sprite drawn the same way
// (size, turn, fill, slicing, tint: anything but its position) in two frames in a row is therefore
// drawn once into a texture of its own and copied from there while it stays that way. One-off and
// animated draws (a new size, angle or fade each frame) never pay for a bake.
bool DrawListRasterizer::DrawBaked(const engine::DrawSprite& s, const SpriteSource& src) {
    const float W = std::fabs(s.dest.width) * view_.scale, H = std::fabs(s.dest.height) * view_.scale;
    const float turn = Turn(s.rotation);
    BakeKey key;
    key.texture = src.id;
    key.width = W;
    key.height = H;
    key.rotation = static_cast<int32_t>(std::lround(turn * 100.f)) % 36000;
    key.fill = s.fill;
    key.fillAmount = s.fill == engine::FillMethod::None ? 1.f : std::min(s.fillAmount, 1.f);
    key.fromEnd = s.fillFromEnd;
    key.flip = s.flipX;
    key.sliced = s.sliced && src.border.any();
    key.sliceScale = key.sliced ? src.sliceScale : 1.f;
    const SDL_Color tint = ToSdl(s.color);
    key.color = (uint32_t(tint.r) << 24) | (uint32_t(tint.g) << 16) | (uint32_t(tint.b) << 8) | tint.a;
    // Already a plain copy: nothing to gain.
    if (key.rotation == 0 && !key.flip && !key.sliced && key.fillAmount >= 1.f && key.color == 0xFFFFFFFF &&
        std::lround(W) == src.width && std::lround(H) == src.height)
        return false;

    // Where the bake's centre lands: its box turned about the pivot, then through the view.
    const float X0 = s.dest.XMin(), Y0 = s.dest.YMin(), w = std::fabs(s.dest.width), h = std::fabs(s.dest.height);
    const CosSin cs = BakedCosSin(key.rotation);
    const SpriteFrame frame{view_, X0 + w / 2.f, X0 + s.pivot.x * w, Y0 + s.pivot.y * h, cs.c, cs.s, false};
    const engine::Vector2 centre = frame(X0 + w / 2.f, Y0 + h / 2.f);
    auto placed = [&centre](float centreX, float centreY, int width, int height) {
        return SDL_Rect{static_cast<int>(std::lround(centre.x - centreX)), static_cast<int>(std::lround(centre.y - centreY)),
                        width, height};
    };

    // A sprite of one colour (a veil over the screen, a flat panel), unturned and whole, is that
    // colour tinted over the box its bake would fill: filled straight into the surface from the
    // first frame on, with the texel the bake would hold, and nothing kept for it.
    if (src.uniform && direct_ && key.rotation == 0 && key.fillAmount >= 1.f) {
        const uint32_t c = src.argb;
        auto mod = [](uint32_t channel, uint32_t by) { return channel * by / 255; };
        const uint32_t argb = mod(c >> 24, tint.a) << 24 | mod(c >> 16 & 0xFF, tint.r) << 16 |
                              mod(c >> 8 & 0xFF, tint.g) << 8 | mod(c & 0xFF, tint.b);
        FillDirect(placed(key.width / 2.f, key.height / 2.f, static_cast<int>(std::lround(key.width)),
                          static_cast<int>(std::lround(key.height))),
                   argb);
        return true;
    }

    // A large bake mostly off the screen keeps only what shows, at this place.
    if (int tw = 0, th = 0; direct_ && BakeSize(key, tw, th)) {
        const SDL_Rect& screen = clips_.front();
        const long area = static_cast<long>(tw) * th;
        if (area * 4 >= static_cast<long>(screen.w) * screen.h) {
            const SDL_Rect whole = placed(key.rotation != 0 ? tw / 2.f : key.width / 2.f,
                                          key.rotation != 0 ? th / 2.f : key.height / 2.f, tw, th);
            SDL_Rect shown{0, 0, 0, 0};
            if (!SDL_IntersectRect(&whole, &screen, &shown)) return true;  // none of it shows
            if (static_cast<long>(shown.w) * shown.h * 10 < area * 6) {
                key.keptX = shown.x - whole.x, key.keptY = shown.y - whole.y;
                key.keptW = shown.w, key.keptH = shown.h;
            }
        }
    }

    auto it = bakes_.find(key);
    if (it == bakes_.end()) {
        bakes_[key].lastUsed = frame_;  // seen once: made when it is drawn again next frame
        return false;
    }
    Baked& b = it->second;
    if (!Made(b)) {
        if (directTarget_ && !direct_) return false;  // no surface this frame: drawn the slow way
        const bool drawnLastFrame = b.lastUsed + 1 == frame_;
        b.lastUsed = frame_;
        if (!drawnLastFrame || frame_ < b.retryAfter) return false;
        // One the budget had no room for is made again only once there is room for what it keeps.
        if (b.refusedBytes > 0 && !RoomFor(b.refusedBytes)) {
            b.retryAfter = frame_ + kBakeKeepFrames;
            return false;
        }
        // Making a bake takes a texture of its whole size for a moment, besides what it keeps: the
        // bakes drawn neither in this frame nor in the last make room for that first, as far as
        // they go.
        if (int tw = 0, th = 0; BakeSize(key, tw, th)) MakeRoom(static_cast<size_t>(tw) * th * 4 * 2);
        if (!Bake(s, src, key, b)) return false;
        ++bakesMade_;
        // Kept only within the budget, making room from the bakes drawn neither in this frame nor
        // in the last (one drawn later in this frame was drawn in the last); else the sprite is
        // drawn from its texture, and not baked again for a while.
        if (!MakeRoom(b.bytes)) {
            if (b.texture) SDL_DestroyTexture(b.texture);
            const size_t kept = b.bytes;
            b = Baked{};
            b.lastUsed = frame_;
            b.retryAfter = frame_ + kBakeKeepFrames;
            b.refusedBytes = kept;
            return false;
        }
        bakedBytes_ += b.bytes;
    }
    b.lastUsed = frame_;
    const SDL_Rect dst = placed(b.centreX, b.centreY, b.width, b.height);
    if (!b.texels.empty()) {
        if (!direct_) return false;
        Composite(b, dst);
        return true;
    }
    if (b.pieces.empty()) {
        SDL_RenderCopy(renderer_, b.texture, nullptr, &dst);
        return true;
    }
    // A texture's blend mode is read when a copy is carried out: each change waits for the copies
    // queued before it.
    bool blending = true;
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    for (const CoverPiece& piece : b.pieces) {
        if (piece.opaque == blending) {
            SDL_RenderFlush(renderer_);
            blending = !piece.opaque;
            SDL_SetTextureBlendMode(b.texture, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        const SDL_Rect to{dst.x + piece.rect.x, dst.y + piece.rect.y, piece.rect.w, piece.rect.h};
        SDL_RenderCopy(renderer_, b.texture, &piece.rect, &to);
    }
    SDL_RenderFlush(renderer_);
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    return true;
}

template <class Draw>
void DrawListRasterizer::DrawIntoSurface(Draw&& draw) {
    // What SDL has queued comes first.
    SDL_RenderFlush(renderer_);
    const SDL_Rect surface{0, 0, direct_->w, direct_->h};
    SDL_Rect clip;
    if (!SDL_IntersectRect(&surface, &clips_.back(), &clip)) return;
    const bool lock = SDL_MUSTLOCK(direct_);
    if (lock && SDL_LockSurface(direct_) != 0) return;
    draw(static_cast<uint8_t*>(direct_->pixels), direct_->pitch, clip);
    if (lock) SDL_UnlockSurface(direct_);
}

void DrawListRasterizer::Composite(const Baked& b, const SDL_Rect& whole) {
    // Texels and pieces are placed in the part kept.
    const SDL_Rect dst{whole.x + b.kept.x, whole.y + b.kept.y, b.kept.w, b.kept.h};
    DrawIntoSurface([&](uint8_t* pixels, int pitch, const SDL_Rect& clip) {
        auto into = [&](int x, int y) { return reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch) + x; };
        if (b.rows) {
            SDL_Rect shown;
            if (!SDL_IntersectRect(&dst, &clip, &shown)) return;
            for (int row = 0; row < shown.h; ++row) {
                const int texel = shown.y - dst.y + row;
                const uint32_t argb = b.texels[static_cast<size_t>(texel)];
                if (argb >> 24 == 255) {
                    std::fill_n(into(shown.x, shown.y + row), shown.w, argb);
                } else if (argb >> 24 != 0) {
                    fillRow_.assign(static_cast<size_t>(shown.w), argb);
                    BlendRow(fillRow_.data(), into(shown.x, shown.y + row), shown.w);
                }
            }
            return;
        }
        // A part of the bake, its texels from `texels` on, `stride` apart.
        auto draw = [&](const SDL_Rect& part, bool opaque, const uint32_t* texels, int stride) {
            const SDL_Rect to{dst.x + part.x, dst.y + part.y, part.w, part.h};
            SDL_Rect shown;
            if (!SDL_IntersectRect(&to, &clip, &shown)) return;
            const int sx = shown.x - to.x, sy = shown.y - to.y;
            for (int row = 0; row < shown.h; ++row) {
                const uint32_t* from = texels + static_cast<size_t>(sy + row) * stride + sx;
                if (opaque)
                    std::memcpy(into(shown.x, shown.y + row), from, static_cast<size_t>(shown.w) * 4);
                else
                    BlendRow(from, into(shown.x, shown.y + row), shown.w);
            }
        };
        if (b.pieces.empty()) {
            draw({0, 0, dst.w, dst.h}, b.opaque, b.texels.data(), dst.w);
        } else {
            for (size_t i = 0; i < b.pieces.size(); ++i)
                draw(b.pieces[i].rect, b.pieces[i].opaque, b.texels.data() + b.offsets[i], b.pieces[i].rect.w);
        }
    });
}

void DrawListRasterizer::FillDirect(const SDL_Rect& dst, uint32_t argb) {
    if (argb >> 24 == 0) return;
    DrawIntoSurface([&](uint8_t* pixels, int pitch, const SDL_Rect& clip) {
        SDL_Rect shown;
        if (!SDL_IntersectRect(&dst, &clip, &shown)) return;
        const bool opaque = argb >> 24 == 255;
        if (!opaque) fillRow_.assign(static_cast<size_t>(shown.w), argb);
        for (int row = 0; row < shown.h; ++row) {
            auto* into = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(shown.y + row) * pitch) + shown.x;
            if (opaque)
                std::fill_n(into, shown.w, argb);
            else
                BlendRow(fillRow_.data(), into, shown.w);
        }
    });
}

namespace {
enum TileKind : uint8_t { kEmpty, kSolid, kMixed };
}  // namespace

void DrawListRasterizer::AddTileKinds(const uint32_t* argb, int width, int rows, int tile, std::vector<uint8_t>& kinds) {
    for (int y0 = 0; y0 < rows; y0 += tile) {
        const int y1 = std::min(rows, y0 + tile);
        for (int x0 = 0; x0 < width; x0 += tile) {
            const int x1 = std::min(width, x0 + tile);
            bool anyShown = false, allOpaque = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint32_t a = argb[static_cast<size_t>(y) * width + x] >> 24;
                    anyShown |= a != 0;
                    allOpaque &= a == 255;
                }
            kinds.push_back(allOpaque ? kSolid : anyShown ? kMixed : kEmpty);
        }
    }
}

std::vector<DrawListRasterizer::CoverPiece> DrawListRasterizer::CoverPieces(const uint32_t* argb, int width, int height,
                                                                            int tile) {
    if (width <= 0 || height <= 0 || tile <= 0) return {};
    std::vector<uint8_t> kinds;
    AddTileKinds(argb, width, height, tile, kinds);
    return PiecesOf(kinds, width, height, tile);
}

std::vector<DrawListRasterizer::CoverPiece> DrawListRasterizer::PiecesOf(const std::vector<uint8_t>& kinds, int width,
                                                                         int height, int tile) {
    std::vector<CoverPiece> pieces;
    if (width <= 0 || height <= 0 || tile <= 0) return pieces;
    const size_t across = static_cast<size_t>((width + tile - 1) / tile);
    // One band of tiles: its runs of one kind, as [x0, x1) and kind.
    struct Run {
        int x0, x1;
        uint8_t kind;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> previous, runs;
    std::vector<size_t> open;  // per run of the previous band, its piece (or SIZE_MAX for an empty run)
    size_t blendedPixels = 0;
    for (int y0 = 0, band = 0; y0 < height; y0 += tile, ++band) {
        const int y1 = std::min(height, y0 + tile);
        runs.clear();
        for (size_t t = 0; t < across; ++t) {
            const int x0 = static_cast<int>(t) * tile, x1 = std::min(width, x0 + tile);
            const uint8_t kind = kinds[static_cast<size_t>(band) * across + t];
            if (!runs.empty() && runs.back().kind == kind)
                runs.back().x1 = x1;
            else
                runs.push_back({x0, x1, kind});
        }
        if (runs == previous) {
            // The band continues the pieces above it.
            for (size_t p : open)
                if (p != SIZE_MAX) pieces[p].rect.h = y1 - pieces[p].rect.y;
        } else {
            open.clear();
            for (const Run& r : runs) {
                if (r.kind == kEmpty) {
                    open.push_back(SIZE_MAX);
                    continue;
                }
                open.push_back(pieces.size());
                pieces.push_back({{r.x0, y0, r.x1 - r.x0, y1 - y0}, r.kind == kSolid});
            }
            previous = runs;
        }
    }
    for (const CoverPiece& p : pieces)
        if (!p.opaque) blendedPixels += static_cast<size_t>(p.rect.w) * p.rect.h;
    // Many small copies cost more than they save, and so does a cover that blends nearly all.
    if (pieces.size() > kCoverMaxPieces || blendedPixels * 10 > static_cast<size_t>(width) * height * 9) pieces.clear();
    return pieces;
}

bool DrawListRasterizer::BakeSize(const BakeKey& key, int& width, int& height) {
    const CosSin cs = BakedCosSin(key.rotation);
    const float c = std::fabs(cs.c), sn = std::fabs(cs.s);
    const bool quarter = key.rotation % 9000 == 0;
    // A turned sprite needs its bounding box, with a pixel to spare on each side for filtering;
    // one turned by quarters fills its box as an unturned one does.
    const bool across = quarter && (key.rotation / 9000) % 2 == 1;
    width = !quarter ? static_cast<int>(std::ceil(key.width * c + key.height * sn)) + 2
                     : static_cast<int>(std::lround(across ? key.height : key.width));
    height = !quarter ? static_cast<int>(std::ceil(key.width * sn + key.height * c)) + 2
                      : static_cast<int>(std::lround(across ? key.width : key.height));
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

bool DrawListRasterizer::PlanBake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key,
                                  BakePlan& plan) const {
    int tw = 0, th = 0;
    if (!BakeSize(key, tw, th)) return false;
    const bool quarter = key.rotation % 9000 == 0;
    const bool across = quarter && (key.rotation / 9000) % 2 == 1;
    plan.width = tw;
    plan.height = th;

    // Drawn tinted and unblended, centred in the bake, turned about its own centre. Turned by
    // quarters (or not at all) it is stretched to the whole pixels of the bake, under half a
    // pixel, so that no texel of the box is left undrawn.
    plan.local = s;
    plan.local.dest = {0.f, 0.f, std::fabs(s.dest.width), std::fabs(s.dest.height)};
    if (quarter) plan.local.dest = {0.f, 0.f, (across ? th : tw) / view_.scale, (across ? tw : th) / view_.scale};
    plan.local.pivot = {0.5f, 0.5f};
    plan.local.rotation = key.rotation / 100.f;
    // The sprite's box centred on the bake's centre, which it is turned about: a box turned by a
    // quarter (taller than wide, say) is placed by the sides it has before the turn.
    const float boxW = quarter ? static_cast<float>(across ? th : tw) : key.width;
    const float boxH = quarter ? static_cast<float>(across ? tw : th) : key.height;
    plan.at = ViewTransform{};
    plan.at.scale = view_.scale;
    plan.at.offsetX = (static_cast<float>(tw) - boxW) / 2.f;
    plan.at.offsetY = (static_cast<float>(th) - boxH) / 2.f;
    // Opaque when every pixel of the box is drawn from opaque texels at full alpha: a quarter
    // turn, no partial fill, no slicing (its pieces may leave gaps in a texture too small for them).
    plan.opaque = src.opaque && (key.color & 0xFF) == 0xFF && quarter && key.fillAmount >= 1.f && !key.sliced;
    return true;
}

bool DrawListRasterizer::Bake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key, Baked& out) {
    BakePlan plan;
    if (!PlanBake(s, src, key, plan)) return false;
    out.pieces.clear();
    out.texels.clear();
    out.offsets.clear();
    out.rows = false;
    out.opaque = plan.opaque;
    out.kept = key.keptW > 0 ? SDL_Rect{key.keptX, key.keptY, key.keptW, key.keptH} : SDL_Rect{0, 0, plan.width, plan.height};
    const bool made = direct_ ? BakeTexels(src, plan, out) : BakeTexture(src, plan, out);
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    if (!made) return false;
    out.width = plan.width;
    out.height = plan.height;
    out.centreX = key.rotation != 0 ? plan.width / 2.f : key.width / 2.f;
    out.centreY = key.rotation != 0 ? plan.height / 2.f : key.height / 2.f;
    return true;
}

bool DrawListRasterizer::BakeTexture(const SpriteSource& src, const BakePlan& plan, Baked& out) {
    const int tw = plan.width, th = plan.height;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!tex) return false;
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    DrawSpriteDirect(plan.local, src, plan.at, ToSdl(plan.local.color), SDL_BLENDMODE_NONE);
    if (!out.opaque && static_cast<long>(tw) * th >= kCoverMinPixels) {
        // Panels, cards and rings are mostly opaque inside or mostly empty: blending costs several
        // times a copy per pixel, and most of a large sprite needs neither.
        std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, texels.data(), tw * 4) == 0)
            out.pieces = CoverPieces(texels.data(), tw, th, kCoverTile);
    }
    SDL_SetTextureBlendMode(tex, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    out.texture = tex;
    out.bytes = static_cast<size_t>(tw) * th * 4;
    return true;
}

// Drawn into a texture as BakeTexture draws it, then read back a band at a time: a first pass
// finds what the bake needs to keep (a colour a row, the pieces that are not empty, or all of it),
// a second one reads just that. A bake of one band is read once.
bool DrawListRasterizer::BakeTexels(const SpriteSource& src, const BakePlan& plan, Baked& out) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, plan.width, plan.height);
    if (!tex) return false;
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    DrawSpriteDirect(plan.local, src, plan.at, ToSdl(plan.local.color), SDL_BLENDMODE_NONE);
    // Reads a rectangle of the part kept into `into`, its rows `pitch` texels apart.
    const SDL_Rect kept = out.kept;
    auto read = [&](const SDL_Rect& r, uint32_t* into, int pitch) {
        const SDL_Rect at{kept.x + r.x, kept.y + r.y, r.w, r.h};
        return SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888, into, pitch * 4) == 0;
    };
    const int tw = kept.w, th = kept.h;

    const int bandRows = std::min(th, kBakeBandRows);
    std::vector<uint32_t> band(static_cast<size_t>(tw) * bandRows);
    bool rowsOfOneColour = true;
    std::vector<uint32_t> column;
    std::vector<uint8_t> kinds;
    bool ok = true;
    for (int y0 = 0; y0 < th && ok; y0 += bandRows) {
        const int rows = std::min(bandRows, th - y0);
        if (!(ok = read({0, y0, tw, rows}, band.data(), tw))) break;
        for (int y = 0; y < rows && rowsOfOneColour; ++y) {
            const uint32_t* row = band.data() + static_cast<size_t>(y) * tw;
            rowsOfOneColour = std::all_of(row, row + tw, [first = row[0]](uint32_t t) { return t == first; });
            column.push_back(row[0]);
        }
        if (!out.opaque) AddTileKinds(band.data(), tw, rows, kCoverTile, kinds);
        // An opaque bake that is not a gradient is kept whole: nothing more to find.
        if (out.opaque && !rowsOfOneColour) break;
    }
    if (ok && rowsOfOneColour && static_cast<int>(column.size()) == th) {
        out.rows = true;
        out.texels = std::move(column);
    } else if (ok) {
        if (!out.opaque) out.pieces = PiecesOf(kinds, tw, th, kCoverTile);
        if (out.pieces.empty() && th == bandRows) {
            out.texels = std::move(band);  // the one band read is the bake
        } else if (out.pieces.empty()) {
            out.texels.resize(static_cast<size_t>(tw) * th);
            ok = read({0, 0, tw, th}, out.texels.data(), tw);
        } else {
            size_t kept = 0;
            for (const CoverPiece& p : out.pieces) {
                out.offsets.push_back(kept);
                kept += static_cast<size_t>(p.rect.w) * p.rect.h;
            }
            out.texels.resize(kept);
            for (size_t i = 0; i < out.pieces.size() && ok; ++i)
                ok = read(out.pieces[i].rect, out.texels.data() + out.offsets[i], out.pieces[i].rect.w);
        }
    }
    SDL_DestroyTexture(tex);
    if (!ok) {
        out.texels.clear();
        out.pieces.clear();
        out.offsets.clear();
        out.rows = false;
        return false;
    }
    out.bytes = out.texels.size() * 4 + out.pieces.size() * (sizeof(CoverPiece) + sizeof(size_t));
    return true;
}

bool DrawListRasterizer::RoomFor(size_t bytes) const {
    size_t room = bakeBudgetBytes > bakedBytes_ ? bakeBudgetBytes - bakedBytes_ : 0;
    for (const auto& [key, b] : bakes_)
        if (Made(b) && b.lastUsed + 1 < frame_) room += b.bytes;
    return room >= bytes;
}

bool DrawListRasterizer::MakeRoom(size_t bytes) {
    while (bakedBytes_ + bytes > bakeBudgetBytes) {
        auto oldest = bakes_.end();
        for (auto it = bakes_.begin(); it != bakes_.end(); ++it)
            if (Made(it->second) && it->second.lastUsed + 1 < frame_ &&
                (oldest == bakes_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == bakes_.end()) return false;
        DropBake(oldest->second);
        bakes_.erase(oldest);
    }
    return true;
}

void DrawListRasterizer::EndBakeFrame() {
    // Bakes not drawn for a while go (the budget is kept as bakes are made).
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        if (frame_ - it->second.lastUsed > kBakeKeepFrames && frame_ >= it->second.retryAfter) {
            DropBake(it->second);
            it = bakes_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

size_t DrawListRasterizer::bakedCount() const {
    size_t n = 0;
    for (const auto& [key, b] : bakes_) n += Made(b);
    return n;
}

void DrawListRasterizer::DropBake(Baked& b) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    if (Made(b)) bakedBytes_ -= b.bytes;
    b = Baked{};
}

}  // namespace desktop
