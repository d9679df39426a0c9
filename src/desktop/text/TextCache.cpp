#include "desktop/text/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/ui/TextMetrics.h"

namespace desktop {

TextCache::TextCache(SDL_Renderer* renderer, FontService& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

namespace {

template <typename T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

const TextCache::Entry& TextCache::Get(const engine::DrawText& t, const FontFace& face, float scale,
                                       SDL_Color color) {
    if (!tintOnRender_) color = {255, 255, 255, 255};
    const int pixelSize = FontService::PixelSize(t.size * scale);
    std::string& key = key_;
    key.clear();
    key.append(t.text).push_back('\0');
    key.append(face.file).push_back('\0');
    AppendBytes(key, face.index);
    AppendBytes(key, t.size);  // with the scale, the pixel size; alone, where lines break by default
    AppendBytes(key, scale);
    AppendBytes(key, t.lineAdvance);
    key.push_back(static_cast<char>('0' + static_cast<int>(t.align)));
    if (t.lines && !t.lines->empty()) {
        key.push_back('L');
        for (const engine::TextLine& line : *t.lines) AppendBytes(key, line);
    } else if (t.wrap) {
        // Broken here at the box's logical width: the width is what the lines depend on.
        key.push_back('W');
        AppendBytes(key, std::fabs(t.rect.width));
    }
    if (tintOnRender_) key.append({'\0', char(color.r), char(color.g), char(color.b), char(color.a)});

    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(key, Render(t, face, pixelSize, scale, color)).first;
    it->second.lastUsed = frame_;
    return it->second;
}

TextCache::Entry TextCache::Render(const engine::DrawText& t, const FontFace& face, int pixelSize, float scale,
                                   SDL_Color color) {
    Entry out;
    TTF_Font* font = fonts_.Open(face, pixelSize);
    if (!font || t.text.empty()) return out;
    ++renders_;

    std::vector<engine::TextLine> lines = t.lines ? *t.lines : std::vector<engine::TextLine>{};
    if (lines.empty()) {
        const float box = std::fabs(t.rect.width);  // a box without width (not laid out) does not wrap
        lines = engine::ui::BreakTextLines(t.text, t.font, t.size, t.wrap && box >= 1.f ? box : 0.f, &fonts_);
    }
    const float advance =
        std::max(0.f, t.lineAdvance > 0.f ? t.lineAdvance : engine::ui::TextLineHeight(t.font, t.size, &fonts_)) * scale;

    const SDL_Color ink{color.r, color.g, color.b, 255};
    auto renderLine = [&](const engine::TextLine& line) -> SDL_Surface* {
        const size_t end = std::min<size_t>(line.end, t.text.size());
        const size_t begin = std::min<size_t>(line.begin, end);
        if (begin == end) return nullptr;
        const std::string bytes = t.text.substr(begin, end - begin);
        return TTF_RenderUTF8_Blended(font, bytes.c_str(), ink);
    };
    SDL_Surface* surface = nullptr;
    bool blank = true;
    if (lines.size() == 1) {
        surface = renderLine(lines[0]);
        blank = lines[0].begin >= lines[0].end;
    } else if (!lines.empty()) {
        std::vector<SDL_Surface*> rendered;
        int widest = 0;
        for (const engine::TextLine& line : lines) {
            SDL_Surface* s = renderLine(line);
            if (s) widest = std::max(widest, s->w);
            blank = blank && line.begin >= line.end;
            rendered.push_back(s);
        }
        // Line tops at the layout's advance, rounded one by one so the block keeps its height.
        auto top = [&](size_t i) { return static_cast<int>(std::lround(static_cast<double>(i) * advance)); };
        const int height = top(lines.size() - 1) + TTF_FontHeight(font);
        if (widest > 0) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                // Transparent ink, so blending the lines in keeps their edges in the ink's colour.
                SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, ink.r, ink.g, ink.b, 0));
                for (size_t i = 0; i < rendered.size(); ++i) {
                    SDL_Surface* s = rendered[i];
                    if (!s) continue;
                    int x = 0;
                    if (t.align == engine::TextAlign::Center) x = (widest - s->w) / 2;
                    else if (t.align == engine::TextAlign::Right) x = widest - s->w;
                    SDL_Rect dst{x, top(i), s->w, s->h};
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(s, nullptr, surface, &dst);
                }
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
    }
    if (!surface) {
        if (!blank)
            engine::Debug::LogError("[TextCache] cannot render text in {}: {}", face.family, TTF_GetError());
        return out;
    }
    if (color.a != 255) {
        // The text's own alpha, multiplied in once here rather than on every copy.
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    const uint32_t a = ((row[x] >> 24) * color.a + 127) / 255;
                    row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
                }
            }
            SDL_UnlockSurface(argb);
            if (argb != surface) {
                SDL_FreeSurface(surface);
                surface = argb;
            }
        }
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);  // drawn pixel for pixel
    }
    return out;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed >= keepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace desktop
