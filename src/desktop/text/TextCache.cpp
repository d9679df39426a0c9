#include "desktop/text/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/log/Debug.h"

namespace desktop {

TextCache::TextCache(SDL_Renderer* renderer, FontService& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

const TextCache::Entry& TextCache::Get(const std::string& text, const FontFace& face, int pixelSize,
                                       int wrapWidth, engine::TextAlign align, SDL_Color color) {
    if (!tintOnRender_) color = {255, 255, 255, 255};
    std::string key;
    key.reserve(text.size() + face.file.size() + 24);
    key.append(text).push_back('\0');
    key.append(face.file).push_back('#');
    key.append(std::to_string(face.index)).push_back('\0');
    key.append(std::to_string(pixelSize)).push_back('\0');
    key.append(std::to_string(wrapWidth)).push_back('\0');
    key.push_back(static_cast<char>('0' + static_cast<int>(align)));
    if (tintOnRender_) key.append({'\0', char(color.r), char(color.g), char(color.b), char(color.a)});

    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::move(key), Render(text, face, pixelSize, wrapWidth, align, color)).first;
    it->second.lastUsed = frame_;
    return it->second;
}

TextCache::Entry TextCache::Render(const std::string& text, const FontFace& face, int pixelSize, int wrapWidth,
                                   engine::TextAlign align, SDL_Color color) {
    Entry out;
    TTF_Font* font = fonts_.Open(face, pixelSize);
    if (!font || text.empty()) return out;
    ++renders_;

    const SDL_Color ink{color.r, color.g, color.b, 255};
    const auto lines = fonts_.WrapLines(font, text, wrapWidth);
    SDL_Surface* surface = nullptr;
    if (lines.size() == 1) {
        if (!lines[0].empty()) surface = TTF_RenderUTF8_Blended(font, lines[0].c_str(), ink);
    } else {
        std::vector<SDL_Surface*> rendered;
        int widest = 0;
        for (const auto& line : lines) {
            SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), ink);
            if (s) widest = std::max(widest, s->w);
            rendered.push_back(s);
        }
        const int skip = TTF_FontLineSkip(font);
        const int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(font);
        if (widest > 0) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                // Transparent ink, so blending the lines in keeps their edges in the ink's colour.
                SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, ink.r, ink.g, ink.b, 0));
                for (size_t i = 0; i < rendered.size(); ++i) {
                    SDL_Surface* s = rendered[i];
                    if (!s) continue;
                    int x = 0;
                    if (align == engine::TextAlign::Center) x = (widest - s->w) / 2;
                    else if (align == engine::TextAlign::Right) x = widest - s->w;
                    SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(s, nullptr, surface, &dst);
                }
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
    }
    if (!surface) {
        if (!std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }))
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
