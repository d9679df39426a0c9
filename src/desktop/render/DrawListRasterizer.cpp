#include "desktop/render/DrawListRasterizer.h"

#include "desktop/render/Blend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace desktop {

namespace {

SDL_Color ToSdl(engine::Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

bool IsWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// A rotation in degrees brought into [0, 360).
float Turn(float degrees) {
    float turn = std::fmod(degrees, 360.f);
    if (turn < 0.f) turn += 360.f;
    return turn;
}

// The cosine and sine of a turn in degrees in [0, 360), exact for quarter turns, so that a sprite
// turned by one (a backdrop mirrored by a half turn) covers whole pixels as an unturned one does.
struct CosSin {
    float c, s;
};
CosSin TurnCosSin(float degrees) {
    const float quarters = degrees / 90.f;
    if (std::fabs(quarters - std::round(quarters)) < 1e-6f) {
        switch (static_cast<int>(std::lround(quarters)) % 4) {
            case 1: return {0.f, 1.f};
            case 2: return {-1.f, 0.f};
            case 3: return {0.f, -1.f};
            default: return {1.f, 0.f};
        }
    }
    const float rad = degrees * std::numbers::pi_v<float> / 180.f;
    return {std::cos(rad), std::sin(rad)};
}

// A baked rotation (hundredths of a degree).
CosSin BakedCosSin(int32_t hundredths) { return TurnCosSin(hundredths / 100.f); }

SDL_Rect ToPixelRect(const ViewTransform& view, const engine::Rect& r) {
    const engine::Vector2 a = view.ToOutput({r.XMin(), r.YMin()});
    const engine::Vector2 b = view.ToOutput({r.XMax(), r.YMax()});
    const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Places a point of the sprite's local logical space on the output: mirrored about the centre for
// flipX, turned about the pivot (counter-clockwise on screen), then through the view.
struct SpriteFrame {
    const ViewTransform& view;
    float centreX, pivotX, pivotY, cosA, sinA;
    bool flip;

    engine::Vector2 operator()(float x, float y) const {
        if (flip) x = 2.f * centreX - x;
        const float dx = x - pivotX, dy = y - pivotY;
        // y points down on screen, so a counter-clockwise turn is (dx cos + dy sin, -dx sin + dy cos).
        return view.ToOutput({pivotX + dx * cosA + dy * sinA, pivotY - dx * sinA + dy * cosA});
    }
};

}  // namespace

DrawListRasterizer::DrawListRasterizer(SDL_Renderer* renderer, FontService& fonts, engine::SpriteLibrary& sprites)
    : renderer_(renderer), fonts_(fonts), textures_(renderer, sprites), texts_(renderer, fonts) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        SetBaking((info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0);
}

void DrawListRasterizer::SetBaking(bool on) {
    bake_ = on;
    texts_.SetTintOnRender(on);
    if (!on) {
        for (auto& [key, b] : bakes_) DropBake(b);
        bakes_.clear();
    }
}

DrawListRasterizer::~DrawListRasterizer() {
    for (auto& [key, b] : bakes_) DropBake(b);
}

void DrawListRasterizer::Clear(const ViewTransform& view, engine::Color background, engine::Color bars) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect vp = ToPixelRect(ViewTransform{}, view.viewport());
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || vp.x > 0 || vp.y > 0 || vp.x + vp.w < outW ||
        vp.y + vp.h < outH) {
        SDL_SetRenderDrawColor(renderer_, bars.R8(), bars.G8(), bars.B8(), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, background.R8(), background.G8(), background.B8(), 255);
    SDL_RenderFillRect(renderer_, &vp);
}

void DrawListRasterizer::SetDirectTarget(std::function<SDL_Surface*()> target) {
    SDL_Surface* surface = target ? target() : nullptr;
    const SDL_PixelFormat* f = surface ? surface->format : nullptr;
    const bool fits = f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
    if (fits == direct()) {
        if (fits) directTarget_ = std::move(target);
        return;
    }
    // Bakes kept one way cannot be drawn the other.
    for (auto& [key, b] : bakes_) DropBake(b);
    bakes_.clear();
    directTarget_ = fits ? std::move(target) : nullptr;
}

void DrawListRasterizer::Render(const engine::DrawList& list, const ViewTransform& view) {
    view_ = view;
    direct_ = bake_ && directTarget_ ? directTarget_() : nullptr;
    clips_.assign(1, ToPixelRect(ViewTransform{}, view.viewport()));
    ApplyClip();
    for (const engine::DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case engine::DrawCommand::Kind::Sprite:
                if (!clipEmpty_) DrawSpriteCommand(c.sprite);
                break;
            case engine::DrawCommand::Kind::Text:
                if (!clipEmpty_) DrawTextCommand(c.text);
                break;
            case engine::DrawCommand::Kind::ClipPush:
                clips_.push_back(Intersect(clips_.back(), ToPixelRect(view_, c.clip)));
                ApplyClip();
                break;
            case engine::DrawCommand::Kind::ClipPop:
                if (clips_.size() > 1) clips_.pop_back();  // an unmatched pop keeps the viewport
                ApplyClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
    EndBakeFrame();
    fonts_.ReleaseFilePages();
}

void DrawListRasterizer::ApplyClip() {
    const SDL_Rect& r = clips_.back();
    // SDL takes an empty clip rectangle as "no clipping", so an empty one draws nothing here.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

std::vector<DrawListRasterizer::Piece> DrawListRasterizer::LayoutPieces(const engine::DrawSprite& s, int texWidth,
                                                                        int texHeight, engine::SpriteBorder border) {
    std::vector<Piece> pieces;
    const float X0 = s.dest.XMin(), Y0 = s.dest.YMin(), X1 = s.dest.XMax(), Y1 = s.dest.YMax();
    const float W = X1 - X0, H = Y1 - Y0;
    const float tw = static_cast<float>(std::max(texWidth, 1)), th = static_cast<float>(std::max(texHeight, 1));
    if (W <= 0.f || H <= 0.f) return pieces;

    if (s.sliced && border.any() && texWidth > 0 && texHeight > 0) {
        const float scale = s.sliceScale > 0.f ? s.sliceScale : 1.f;
        float L = border.left * scale, R = border.right * scale, T = border.top * scale, B = border.bottom * scale;
        if (L + R > W) { const float k = W / (L + R); L *= k; R *= k; }
        if (T + B > H) { const float k = H / (T + B); T *= k; B *= k; }
        const float xs[4] = {X0, X0 + L, X1 - R, X1};
        const float us[4] = {0.f, float(border.left), tw - border.right, tw};
        const float ys[4] = {Y0, Y0 + T, Y1 - B, Y1};
        const float vs[4] = {0.f, float(border.top), th - border.bottom, th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && us[i + 1] > us[i] && vs[j + 1] > vs[j])
                    pieces.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
    } else {
        pieces.push_back({X0, Y0, X1, Y1, 0.f, 0.f, tw, th});
    }

    const bool horizontal = s.fill == engine::FillMethod::Horizontal;
    const bool vertical = s.fill == engine::FillMethod::Vertical;
    if ((horizontal || vertical) && s.fillAmount < 1.f) {
        const float a = std::clamp(s.fillAmount, 0.f, 1.f);
        float fx0 = X0, fx1 = X1, fy0 = Y0, fy1 = Y1;
        if (horizontal) {
            if (s.fillFromEnd) fx0 = X1 - W * a;
            else fx1 = X0 + W * a;
        } else {
            if (s.fillFromEnd) fy1 = Y0 + H * a;  // from the top
            else fy0 = Y1 - H * a;                // from the bottom
        }
        std::vector<Piece> clipped;
        for (const Piece& p : pieces) {
            const float nx0 = std::max(p.x0, fx0), nx1 = std::min(p.x1, fx1);
            const float ny0 = std::max(p.y0, fy0), ny1 = std::min(p.y1, fy1);
            if (nx1 <= nx0 || ny1 <= ny0) continue;
            const float du = (p.u1 - p.u0) / (p.x1 - p.x0), dv = (p.v1 - p.v0) / (p.y1 - p.y0);
            clipped.push_back({nx0, ny0, nx1, ny1, p.u0 + (nx0 - p.x0) * du, p.v0 + (ny0 - p.y0) * dv,
                               p.u0 + (nx1 - p.x0) * du, p.v0 + (ny1 - p.y0) * dv});
        }
        pieces.swap(clipped);
    }
    return pieces;
}

std::vector<engine::Vector2> DrawListRasterizer::RadialFan(const engine::Rect& dest, float amount,
                                                           bool counterClockwise) {
    std::vector<engine::Vector2> pts;
    if (!(amount > 0.f)) return pts;
    amount = std::min(amount, 1.f);
    const engine::Vector2 c = dest.Center();
    const float hw = std::fabs(dest.width) / 2.f, hh = std::fabs(dest.height) / 2.f;
    const float sweep = amount * 2.f * std::numbers::pi_v<float>;
    // Angle a runs clockwise from straight up; up is -y on screen.
    auto edge = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY;
        const float t = std::min(tx, ty);
        return engine::Vector2{c.x + dx * t, c.y + dy * t};
    };
    const float corner = std::atan2(hw, hh);
    const float pi = std::numbers::pi_v<float>;
    const std::pair<float, engine::Vector2> corners[4] = {
        {corner, {c.x + hw, c.y - hh}},
        {pi - corner, {c.x + hw, c.y + hh}},
        {pi + corner, {c.x - hw, c.y + hh}},
        {2.f * pi - corner, {c.x - hw, c.y - hh}},
    };
    pts.push_back(c);
    pts.push_back(edge(0.f));
    for (const auto& [angle, point] : corners)
        if (angle < sweep) pts.push_back(point);
    pts.push_back(edge(sweep));
    if (counterClockwise)
        for (auto& p : pts) p.x = 2.f * c.x - p.x;
    return pts;
}

void DrawListRasterizer::DrawSpriteCommand(const engine::DrawSprite& s) {
    if (!(s.color.a > 0.f)) return;
    if (s.dest.width == 0.f || s.dest.height == 0.f) return;
    if (s.fill != engine::FillMethod::None && !(s.fillAmount > 0.f)) return;

    SpriteSource src;
    src.sliceScale = s.sliceScale > 0.f ? s.sliceScale : 1.f;
    if (!s.sprite.empty()) {
        const SpriteTextures::Entry& e = textures_.Get(s.sprite);
        if (!e.texture) return;
        src.texture = e.texture;
        src.id = e.id;
        src.width = e.width;
        src.height = e.height;
        src.opaque = e.opaque;
        src.uniform = e.uniform;
        src.argb = e.argb;
        if (e.sprite) {
            src.border = e.sprite->border;
            // Borders are in texels of an enlarged texture; their size on screen stays the same.
            src.border.left *= e.scale, src.border.right *= e.scale, src.border.top *= e.scale,
                src.border.bottom *= e.scale;
            src.sliceScale /= static_cast<float>(e.scale);
        }
    }
    if (bake_ && src.texture && DrawBaked(s, src)) return;
    const SDL_Color color = ToSdl(s.color);
    // Opaque texels (or a plain rectangle) at full alpha cover whatever is below them: blending
    // would give the same pixels at several times the cost.
    const bool covers = (!src.texture || src.opaque) && color.a == 255;
    DrawSpriteDirect(s, src, view_, color, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void DrawListRasterizer::DrawSpriteDirect(const engine::DrawSprite& s, const SpriteSource& src,
                                          const ViewTransform& view, SDL_Color color, SDL_BlendMode blend) {
    SDL_Texture* tex = src.texture;
    const int tw = src.width, th = src.height;
    if (tex) SDL_SetTextureBlendMode(tex, blend);

    const float turn = Turn(s.rotation);
    const bool rotated = std::fabs(turn) > 1e-4f && std::fabs(turn - 360.f) > 1e-4f;
    const CosSin cs = rotated ? TurnCosSin(turn) : CosSin{1.f, 0.f};
    const float X0 = s.dest.XMin(), Y0 = s.dest.YMin(), W = std::fabs(s.dest.width), H = std::fabs(s.dest.height);
    const SpriteFrame frame{view, X0 + W / 2.f, X0 + s.pivot.x * W, Y0 + s.pivot.y * H, cs.c, cs.s, s.flipX};

    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    auto vertex = [&](float x, float y, float u, float v) {
        const engine::Vector2 p = frame(x, y);
        verts.push_back({{p.x, p.y}, color, {tw > 0 ? u / tw : 0.f, th > 0 ? v / th : 0.f}});
    };
    // A piece as two triangles; its source may start or end inside a texel.
    auto quad = [&](const Piece& p) {
        const int base = static_cast<int>(verts.size());
        vertex(p.x0, p.y0, p.u0, p.v0);
        vertex(p.x1, p.y0, p.u1, p.v0);
        vertex(p.x1, p.y1, p.u1, p.v1);
        vertex(p.x0, p.y1, p.u0, p.v1);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    auto drawGeometry = [&] {
        if (verts.empty()) return;
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
    };

    if (s.fill == engine::FillMethod::Radial360 && s.fillAmount < 1.f) {
        const auto fan = RadialFan(engine::Rect(X0, Y0, W, H), s.fillAmount, s.fillFromEnd);
        for (const auto& p : fan) vertex(p.x, p.y, (p.x - X0) / W * std::max(tw, 1), (p.y - Y0) / H * std::max(th, 1));
        for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
        if (!tex) SDL_SetRenderDrawBlendMode(renderer_, blend);
        drawGeometry();
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return;
    }

    std::vector<Piece> pieces;
    if (src.sliceScale != s.sliceScale) {
        engine::DrawSprite adjusted = s;
        adjusted.sliceScale = src.sliceScale;
        pieces = LayoutPieces(adjusted, tw, th, src.border);
    } else {
        pieces = LayoutPieces(s, tw, th, src.border);
    }
    if (!rotated && !s.flipX) {
        if (!tex) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        } else {
            SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tex, color.a);
        }
        // The pieces of a sliced sprite meet on whole pixels: SDL cuts each one's position and size
        // to whole pixels by itself, so neighbours could overlap by a pixel (a seam where a
        // translucent sprite is blended twice) or leave one undrawn.
        const bool snap = pieces.size() > 1;
        for (const Piece& p : pieces) {
            engine::Vector2 a = view.ToOutput({p.x0, p.y0}), b = view.ToOutput({p.x1, p.y1});
            if (snap) {
                a = {std::round(a.x), std::round(a.y)};
                b = {std::round(b.x), std::round(b.y)};
                if (b.x <= a.x || b.y <= a.y) continue;
            }
            const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
            if (!tex) {
                SDL_RenderFillRectF(renderer_, &dst);
            } else if (IsWhole(p.u0) && IsWhole(p.v0) && IsWhole(p.u1) && IsWhole(p.v1)) {
                const int u0 = static_cast<int>(std::lround(p.u0)), v0 = static_cast<int>(std::lround(p.v0));
                const SDL_Rect srcRect{u0, v0, static_cast<int>(std::lround(p.u1)) - u0, static_cast<int>(std::lround(p.v1)) - v0};
                SDL_RenderCopyF(renderer_, tex, &srcRect, &dst);
            } else {
                quad(p);  // a fill edge inside a texel
            }
        }
    } else {
        for (const Piece& p : pieces) quad(p);
    }
    drawGeometry();
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

size_t DrawListRasterizer::BakeKeyHash::operator()(const BakeKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.texture);
    auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto bits = [](float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; };
    mix((uint64_t(bits(k.width)) << 32) | bits(k.height));
    mix((uint64_t(uint32_t(k.rotation)) << 32) | bits(k.fillAmount));
    mix((uint64_t(bits(k.sliceScale)) << 32) | (uint64_t(k.fill) << 8) | (k.fromEnd << 2) | (k.flip << 1) | k.sliced);
    mix(k.color);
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
        if (!drawnLastFrame || !Bake(s, src, key, b)) return false;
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

void DrawListRasterizer::Composite(const Baked& b, const SDL_Rect& dst) {
    DrawIntoSurface([&](uint8_t* pixels, int pitch, const SDL_Rect& clip) {
        auto draw = [&](const SDL_Rect& part, bool opaque) {
            const SDL_Rect to{dst.x + part.x, dst.y + part.y, part.w, part.h};
            SDL_Rect shown;
            if (!SDL_IntersectRect(&to, &clip, &shown)) return;
            const int sx = part.x + (shown.x - to.x), sy = part.y + (shown.y - to.y);
            for (int row = 0; row < shown.h; ++row) {
                const uint32_t* from = b.texels.data() + static_cast<size_t>(sy + row) * b.width + sx;
                auto* into = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(shown.y + row) * pitch) + shown.x;
                if (opaque)
                    std::memcpy(into, from, static_cast<size_t>(shown.w) * 4);
                else
                    BlendRow(from, into, shown.w);
            }
        };
        if (b.pieces.empty())
            draw({0, 0, b.width, b.height}, b.opaque);
        else
            for (const CoverPiece& piece : b.pieces) draw(piece.rect, piece.opaque);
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

std::vector<DrawListRasterizer::CoverPiece> DrawListRasterizer::CoverPieces(const uint32_t* argb, int width, int height,
                                                                            int tile) {
    std::vector<CoverPiece> pieces;
    if (width <= 0 || height <= 0 || tile <= 0) return pieces;
    enum Kind : uint8_t { Empty, Solid, Mixed };
    // One band of tiles: its runs of one kind, as [x0, x1) and kind.
    struct Run {
        int x0, x1;
        Kind kind;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> previous, runs;
    std::vector<size_t> open;  // per run of the previous band, its piece (or SIZE_MAX for an empty run)
    size_t blendedPixels = 0;
    for (int y0 = 0; y0 < height; y0 += tile) {
        const int y1 = std::min(height, y0 + tile);
        runs.clear();
        for (int x0 = 0; x0 < width; x0 += tile) {
            const int x1 = std::min(width, x0 + tile);
            bool anyShown = false, allOpaque = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint32_t a = argb[static_cast<size_t>(y) * width + x] >> 24;
                    anyShown |= a != 0;
                    allOpaque &= a == 255;
                }
            const Kind kind = allOpaque ? Solid : anyShown ? Mixed : Empty;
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
                if (r.kind == Empty) {
                    open.push_back(SIZE_MAX);
                    continue;
                }
                open.push_back(pieces.size());
                pieces.push_back({{r.x0, y0, r.x1 - r.x0, y1 - y0}, r.kind == Solid});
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

bool DrawListRasterizer::Bake(const engine::DrawSprite& s, const SpriteSource& src, const BakeKey& key, Baked& out) {
    const CosSin cs = BakedCosSin(key.rotation);
    const float c = std::fabs(cs.c), sn = std::fabs(cs.s);
    const bool turned = key.rotation != 0;
    const bool quarter = key.rotation % 9000 == 0;
    // A turned sprite needs its bounding box, with a pixel to spare on each side for filtering;
    // one turned by quarters fills its box as an unturned one does.
    const bool across = quarter && (key.rotation / 9000) % 2 == 1;
    const int tw = !quarter ? static_cast<int>(std::ceil(key.width * c + key.height * sn)) + 2
                            : static_cast<int>(std::lround(across ? key.height : key.width));
    const int th = !quarter ? static_cast<int>(std::ceil(key.width * sn + key.height * c)) + 2
                            : static_cast<int>(std::lround(across ? key.width : key.height));
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096) return false;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!tex) return false;

    // Draw it tinted and unblended, centred in the texture, turned about its own centre. Turned
    // by quarters (or not at all) it is stretched to the whole pixels of the texture, under half
    // a pixel, so that no texel of the box is left undrawn.
    engine::DrawSprite local = s;
    local.dest = {0.f, 0.f, std::fabs(s.dest.width), std::fabs(s.dest.height)};
    if (quarter) local.dest = {0.f, 0.f, (across ? th : tw) / view_.scale, (across ? tw : th) / view_.scale};
    local.pivot = {0.5f, 0.5f};
    local.rotation = key.rotation / 100.f;
    // The sprite's box centred on the texture's centre, which it is turned about: a box turned by
    // a quarter (taller than wide, say) is placed by the sides it has before the turn.
    const float boxW = quarter ? static_cast<float>(across ? th : tw) : key.width;
    const float boxH = quarter ? static_cast<float>(across ? tw : th) : key.height;
    ViewTransform at;
    at.scale = view_.scale;
    at.offsetX = (static_cast<float>(tw) - boxW) / 2.f;
    at.offsetY = (static_cast<float>(th) - boxH) / 2.f;

    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 0);
    SDL_RenderClear(renderer_);
    DrawSpriteDirect(local, src, at, ToSdl(s.color), SDL_BLENDMODE_NONE);

    // Opaque when every pixel of the box was drawn from opaque texels at full alpha: a quarter
    // turn, no partial fill, no slicing (its pieces may leave gaps in a texture too small for them).
    out.opaque = src.opaque && (key.color & 0xFF) == 0xFF && quarter && key.fillAmount >= 1.f && !key.sliced;
    out.pieces.clear();
    out.texels.clear();
    if (direct_ || (!out.opaque && static_cast<long>(tw) * th >= kCoverMinPixels)) {
        // Panels, cards and rings are mostly opaque inside or mostly empty: blending costs several
        // times a copy per pixel, and most of a large sprite needs neither.
        std::vector<uint32_t> texels(static_cast<size_t>(tw) * th);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, texels.data(), tw * 4) == 0) {
            if (!out.opaque) out.pieces = CoverPieces(texels.data(), tw, th);
            if (direct_) out.texels = std::move(texels);
        } else if (direct_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            ApplyClip();
            SDL_DestroyTexture(tex);
            return false;
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    if (!out.texels.empty()) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }

    if (tex) {
        SDL_SetTextureBlendMode(tex, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    out.texture = tex;
    out.width = tw;
    out.height = th;
    out.centreX = turned ? tw / 2.f : key.width / 2.f;
    out.centreY = turned ? th / 2.f : key.height / 2.f;
    out.bytes = static_cast<size_t>(tw) * th * 4;
    bakedBytes_ += out.bytes;
    return true;
}

void DrawListRasterizer::EndBakeFrame() {
    // Bakes not drawn for a while go, and the oldest go first when they take too much memory.
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        if (frame_ - it->second.lastUsed > kBakeKeepFrames) {
            DropBake(it->second);
            it = bakes_.erase(it);
        } else {
            ++it;
        }
    }
    while (bakedBytes_ > bakeBudgetBytes) {
        auto oldest = bakes_.end();
        for (auto it = bakes_.begin(); it != bakes_.end(); ++it)
            if (Made(it->second) && (oldest == bakes_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
        if (oldest == bakes_.end()) break;
        DropBake(oldest->second);
        bakes_.erase(oldest);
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
    bakedBytes_ -= b.bytes;
    b = Baked{};
}

const TextCache::Entry* DrawListRasterizer::TextFor(const engine::DrawText& t) {
    if (t.text.empty() || !(t.color.a > 0.f)) return nullptr;
    const TextCache::Entry& e = texts_.Get(t, fonts_.FaceFor(t.font), view_.scale, ToSdl(t.color));
    return e.texture ? &e : nullptr;
}

void DrawListRasterizer::PrepareTexts(const engine::DrawList& list, const ViewTransform& view, unsigned threads) {
    view_ = view;
    std::vector<TextCache::Request> requests;
    for (const engine::DrawCommand& c : list.commands()) {
        const engine::DrawText& t = c.text;
        if (c.kind != engine::DrawCommand::Kind::Text || t.text.empty() || !(t.color.a > 0.f)) continue;
        requests.push_back({&t, &fonts_.FaceFor(t.font), ToSdl(t.color)});
    }
    texts_.Prepare(requests, view_.scale, threads);
}

void DrawListRasterizer::DrawTextCommand(const engine::DrawText& t) {
    if (!(t.scale > 0.f)) return;
    const TextCache::Entry* entry = TextFor(t);
    if (!entry) return;
    const TextCache::Entry& e = *entry;
    const SDL_Color c = ToSdl(t.color);

    // A scaled text is its texture scaled, placed in its box as a texture of that size would be.
    const bool scaled = t.scale != 1.f;
    const float w = static_cast<float>(e.width) * t.scale, h = static_cast<float>(e.height) * t.scale;
    const SDL_Rect box = ToPixelRect(view_, t.rect);
    float x = static_cast<float>(box.x), y = static_cast<float>(box.y);
    if (!scaled) {
        // Whole pixels, as the layout placed the text: a copy pixel for pixel.
        if (t.align == engine::TextAlign::Center) x += static_cast<float>((box.w - e.width) / 2);
        else if (t.align == engine::TextAlign::Right) x += static_cast<float>(box.w - e.width);
        if (t.valign == engine::TextVAlign::Middle) y += static_cast<float>((box.h - e.height) / 2);
        else if (t.valign == engine::TextVAlign::Bottom) y += static_cast<float>(box.h - e.height);
    } else {
        if (t.align == engine::TextAlign::Center) x += (static_cast<float>(box.w) - w) / 2.f;
        else if (t.align == engine::TextAlign::Right) x += static_cast<float>(box.w) - w;
        if (t.valign == engine::TextVAlign::Middle) y += (static_cast<float>(box.h) - h) / 2.f;
        else if (t.valign == engine::TextVAlign::Bottom) y += static_cast<float>(box.h) - h;
    }

    if (!texts_.tintOnRender()) {
        SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e.texture, c.a);
    }
    // Scaled smoothly, else copied pixel for pixel. A copy reads the mode when SDL carries it out:
    // the copies queued before a change go first.
    const SDL_ScaleMode wanted = scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode mode = wanted;
    if (SDL_GetTextureScaleMode(e.texture, &mode) == 0 && mode != wanted) {
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(e.texture, wanted);
    }
    const SDL_FRect dst{x, y, w, h};
    if (std::fabs(std::fmod(t.rotation, 360.f)) > 1e-4f) {
        // Turned about the layout box's centre; SDL counts degrees clockwise.
        const SDL_FPoint centre{box.x + box.w / 2.f - x, box.y + box.h / 2.f - y};
        SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -t.rotation, &centre, SDL_FLIP_NONE);
    } else {
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    }
}

}  // namespace desktop
