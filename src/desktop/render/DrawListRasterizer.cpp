/*
 * Walks a draw list once per frame and turns its commands into SDL calls, keeping a stack of clip
 * rectangles on the way. A sprite command is resolved to a texture, offered to the baked path when
 * baking is on, and drawn by DrawSpriteDirect when that path declines. DrawSpriteDirect cuts the
 * sprite into pieces in logical space and maps them through the view to rectangle fills, copies or
 * triangles. Texts are looked up in the text cache at the scale held in view_, so view_ must be
 * set before a lookup. The caches are told of the end of the frame after the last command.
 */
#include "desktop/render/DrawListRasterizer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "desktop/render/RasterGeometry.h"

namespace desktop {

namespace {

// Texel coordinates come out of float arithmetic, so 12.0004 counts as whole while 12.5 does not.
// A source rectangle with four whole edges can be passed to SDL as an integer SDL_Rect.
bool IsWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

using namespace raster;

DrawListRasterizer::DrawListRasterizer(SDL_Renderer* renderer, FontService& fonts, engine::SpriteLibrary& sprites)
    : renderer_(renderer), fonts_(fonts), textures_(renderer, sprites), texts_(renderer, fonts) {
    SDL_RendererInfo info{};
    // Baking needs render-target textures as well as a software renderer. When the info cannot be
    // read, bake_ keeps its default of false.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        SetBaking((info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0);
}

void DrawListRasterizer::SetBaking(bool on) {
    bake_ = on;
    texts_.SetTintOnRender(on);
    // The text cache is switched along with the sprites, so both follow one mode. Once baking is
    // off DrawBaked is not called, so the kept bakes would only hold memory.
    if (!on) {
        for (auto& [key, b] : bakes_) DropBake(b);
        bakes_.clear();
    }
}

DrawListRasterizer::~DrawListRasterizer() {
    // Baked holds a raw SDL_Texture pointer and has no destructor, so destroying the map alone
    // would not free the textures. The renderer must still exist at this point.
    for (auto& [key, b] : bakes_) DropBake(b);
}

void DrawListRasterizer::Clear(const ViewTransform& view, engine::Color background, engine::Color bars) {
    // A clip left set would also cut the viewport fill below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The viewport is already in output pixels, so it is converted with a default transform and
    // not with `view`.
    const SDL_Rect vp = ToPixelRect(ViewTransform{}, view.viewport());
    int outW = 0, outH = 0;
    // The bars are painted only when the viewport leaves part of the output uncovered, or when the
    // output size is unknown. With an output 1000 wide and a viewport from 140 to 860, vp.x > 0
    // holds and they are painted; a viewport over the whole output skips that fill.
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || vp.x > 0 || vp.y > 0 || vp.x + vp.w < outW ||
        vp.y + vp.h < outH) {
        SDL_SetRenderDrawColor(renderer_, bars.R8(), bars.G8(), bars.B8(), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, background.R8(), background.G8(), background.B8(), 255);
    SDL_RenderFillRect(renderer_, &vp);
}

void DrawListRasterizer::SetDirectTarget(std::function<SDL_Surface*()> target) {
    // The target is called once here just to check its pixel format; Render calls it again for
    // each frame's surface. An empty function turns direct compositing off.
    SDL_Surface* surface = target ? target() : nullptr;
    const SDL_PixelFormat* f = surface ? surface->format : nullptr;
    const bool fits = f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
    // When the mode stays the same the existing bakes remain usable, and at most the function is
    // replaced.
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
    // Fetched anew each frame because the surface can change between frames. It stays null while
    // baking is off, even if a target is set.
    direct_ = bake_ && directTarget_ ? directTarget_() : nullptr;
    // The viewport is the bottom entry of the stack and is never popped, so clips_.back() is valid
    // throughout the loop.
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
                // Intersecting with the enclosing clip means a nested one can shrink the visible
                // area but never widen it.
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
    textures_.EndFrame();
    fonts_.ReleaseFilePages();
}

void DrawListRasterizer::ApplyClip() {
    const SDL_Rect& r = clips_.back();
    // SDL takes an empty clip rectangle as "no clipping", so an empty one draws nothing here.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    // For an empty clip SDL keeps the previous rectangle, so drawing is held back by clipEmpty_
    // alone. Each drawing command in Render has to test it.
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

std::vector<DrawListRasterizer::Piece> DrawListRasterizer::LayoutPieces(const engine::DrawSprite& s, int texWidth,
                                                                        int texHeight, engine::SpriteBorder border) {
    std::vector<Piece> pieces;
    const float X0 = s.dest.XMin(), Y0 = s.dest.YMin(), X1 = s.dest.XMax(), Y1 = s.dest.YMax();
    const float W = X1 - X0, H = Y1 - Y0;
    const float tw = static_cast<float>(std::max(texWidth, 1)), th = static_cast<float>(std::max(texHeight, 1));
    // An empty box gives no pieces, which also keeps the divisions further down away from a zero
    // size.
    if (W <= 0.f || H <= 0.f) return pieces;

    if (s.sliced && border.any() && texWidth > 0 && texHeight > 0) {
        const float scale = s.sliceScale > 0.f ? s.sliceScale : 1.f;
        float L = border.left * scale, R = border.right * scale, T = border.top * scale, B = border.bottom * scale;
        // Borders wider than the box shrink in proportion. With L = R = 10 and W = 15, k is 0.75
        // and both become 7.5, so the middle column has no width and is skipped below.
        if (L + R > W) { const float k = W / (L + R); L *= k; R *= k; }
        if (T + B > H) { const float k = H / (T + B); T *= k; B *= k; }
        const float xs[4] = {X0, X0 + L, X1 - R, X1};
        // The source borders stay unscaled: only the destination follows sliceScale, so a squeezed
        // corner still shows its whole texture corner.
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
    // Radial fills are not cut here; DrawSpriteDirect handles them before it asks for pieces.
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
            // Texels per logical unit, used to move the source edges along with the cut ones. A
            // piece 100 wide over 50 texels, filled to 0.25, ends at x = 25 and u = 12.5, so the
            // picture is cut and not squeezed.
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
    // Written as a negation so that a NaN amount also gives an empty fan.
    if (!(amount > 0.f)) return pts;
    amount = std::min(amount, 1.f);
    const engine::Vector2 c = dest.Center();
    const float hw = std::fabs(dest.width) / 2.f, hh = std::fabs(dest.height) / 2.f;
    const float sweep = amount * 2.f * std::numbers::pi_v<float>;
    // Angle a runs clockwise from straight up; up is -y on screen.
    auto edge = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        // Distance along the ray to the vertical and horizontal sides; the nearer one is where it
        // leaves the box. A ray almost parallel to a side gets infinity, so the other side
        // decides.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY;
        const float t = std::min(tx, ty);
        return engine::Vector2{c.x + dx * t, c.y + dy * t};
    };
    // Angle from straight up to the top right corner; the other three follow by symmetry. In a
    // square it is 45 degrees, which puts the corners at 45, 135, 225 and 315.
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
    // Corners already swept over are added in angle order. In a square at amount 0.5 the sweep is
    // 180 degrees, so the fan is the centre, top middle, top right, bottom right and bottom
    // middle: five points, three triangles.
    for (const auto& [angle, point] : corners)
        if (angle < sweep) pts.push_back(point);
    pts.push_back(edge(sweep));
    // The opposite direction is the same outline mirrored about the vertical centre line; the
    // order of the points is kept.
    if (counterClockwise)
        for (auto& p : pts) p.x = 2.f * c.x - p.x;
    return pts;
}

void DrawListRasterizer::DrawSpriteCommand(const engine::DrawSprite& s) {
    if (!(s.color.a > 0.f)) return;
    if (s.dest.width == 0.f || s.dest.height == 0.f) return;
    // A fill amount of zero or less, or NaN, shows nothing, whatever the method.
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
        // Borders are in texels of an enlarged texture; their size on screen stays the same.
        src.border = e.border;
        // With a border of 10 and a texture enlarged twice, the border becomes 20 texels and
        // sliceScale halves from 1 to 0.5, which still gives 10 on screen.
        src.border.left *= e.scale, src.border.right *= e.scale, src.border.top *= e.scale, src.border.bottom *= e.scale;
        src.sliceScale /= static_cast<float>(e.scale);
    }
    // A false result means nothing was drawn from a bake, and the sprite is drawn from its source
    // below. Plain rectangles are never baked.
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
    // The blend mode belongs to the texture, which other sprites can share, so both exits below
    // set it back to BLEND.
    if (tex) SDL_SetTextureBlendMode(tex, blend);

    const float turn = Turn(s.rotation);
    // Turns within 1e-4 degrees of 0 or 360 count as none, so such sprites keep the rectangle path
    // instead of going through triangles.
    const bool rotated = std::fabs(turn) > 1e-4f && std::fabs(turn - 360.f) > 1e-4f;
    const CosSin cs = rotated ? TurnCosSin(turn) : CosSin{1.f, 0.f};
    const float X0 = s.dest.XMin(), Y0 = s.dest.YMin(), W = std::fabs(s.dest.width), H = std::fabs(s.dest.height);
    const SpriteFrame frame{view, X0 + W / 2.f, X0 + s.pivot.x * W, Y0 + s.pivot.y * H, cs.c, cs.s, s.flipX};

    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    auto vertex = [&](float x, float y, float u, float v) {
        const engine::Vector2 p = frame(x, y);
        // Positions go through the frame to output pixels, and texels are divided by the texture
        // size because SDL_RenderGeometry expects coordinates from 0 to 1.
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
            // The vertices already carry the tint, so modulation left over from an earlier draw is
            // reset.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
    };

    if (s.fill == engine::FillMethod::Radial360 && s.fillAmount < 1.f) {
        const auto fan = RadialFan(engine::Rect(X0, Y0, W, H), s.fillAmount, s.fillFromEnd);
        // The texture is stretched over the whole box and each point takes the texel under it, so
        // slice borders play no part in a radial fill. Without a texture the size counts as 1 and
        // vertex() yields 0.
        for (const auto& p : fan) vertex(p.x, p.y, (p.x - X0) / W * std::max(tw, 1), (p.y - Y0) / H * std::max(th, 1));
        // Triangles share the centre, point 0, and take consecutive edge points, so a fan of n
        // points gives n - 2 of them.
        for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
        if (!tex) SDL_SetRenderDrawBlendMode(renderer_, blend);
        drawGeometry();
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return;
    }

    std::vector<Piece> pieces;
    // LayoutPieces reads the slice scale from the sprite, so the corrected value needs a copy; the
    // copy is skipped when nothing changed.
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
        // Unturned pieces are drawn at once as rectangles, except those with a fractional source
        // edge, which are collected by quad() and drawn after the loop.
        for (const Piece& p : pieces) {
            engine::Vector2 a = view.ToOutput({p.x0, p.y0}), b = view.ToOutput({p.x1, p.y1});
            if (snap) {
                a = {std::round(a.x), std::round(a.y)};
                b = {std::round(b.x), std::round(b.y)};
                // A piece from 10.6 to 11.3 rounds to 11 at both ends and has no pixel left to
                // draw.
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
    // Does nothing when every piece was drawn as a rectangle.
    drawGeometry();
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// Returns null when there is nothing to draw: an empty or fully transparent text, or an entry
// without a texture.
const TextCache::Entry* DrawListRasterizer::TextFor(const engine::DrawText& t) {
    if (t.text.empty() || !(t.color.a > 0.f)) return nullptr;
    const TextCache::Entry& e = texts_.Get(t, fonts_.FaceFor(t.font), view_.scale, ToSdl(t.color));
    return e.texture ? &e : nullptr;
}

void DrawListRasterizer::PrepareTexts(const engine::DrawList& list, const ViewTransform& view, unsigned threads) {
    // Must be the view later passed to Render: the cache is asked for texts at this scale, and
    // Render looks them up at its own.
    view_ = view;
    std::vector<TextCache::Request> requests;
    for (const engine::DrawCommand& c : list.commands()) {
        const engine::DrawText& t = c.text;
        // The same test as in TextFor, so texts that would not be looked up are not rendered
        // ahead.
        if (c.kind != engine::DrawCommand::Kind::Text || t.text.empty() || !(t.color.a > 0.f)) continue;
        // Faces are resolved here on the calling thread. The requests point into the list, which
        // must stay unchanged until Prepare returns.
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
    // The integer division keeps the offset whole: a text 50 wide in a box of 101 starts 25 pixels
    // in, not 25.5, which would blur or shift the copy.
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

    // When texts are rendered in their colour the texture already holds it, and modulating again
    // would apply it twice.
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
    // Whole turns count as none, so 720 degrees takes the plain copy.
    if (std::fabs(std::fmod(t.rotation, 360.f)) > 1e-4f) {
        // Turned about the layout box's centre; SDL counts degrees clockwise.
        const SDL_FPoint centre{box.x + box.w / 2.f - x, box.y + box.h / 2.f - y};
        // The turning point is relative to dst. For a box at 20 that is 100 wide and a
        // left-aligned text 40 wide, it is 50, beyond the text's own right edge.
        SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -t.rotation, &centre, SDL_FLIP_NONE);
    } else {
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    }
}

}  // namespace desktop
