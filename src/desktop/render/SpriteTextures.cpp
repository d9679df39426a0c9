/*
 * Turns sprite images into SDL textures on demand and keeps them by name until the sprite changes
 * or the byte budget pushes them out. Get first compares the library's version with the one last
 * seen and, if it moved, sweeps out the entries that no longer match; then it answers from the map
 * or builds a new entry. EndFrame evicts by the frame stamps Get writes and then advances the
 * frame, so it belongs after a frame's last lookup. The reference Get returns lasts until its
 * entry is dropped, which a later Get, EndFrame or Clear can do.
 */
#include "desktop/render/SpriteTextures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/log/Debug.h"

namespace desktop {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, engine::SpriteLibrary& library)
    : renderer_(renderer), library_(library), seenVersion_(library.version()) {}

SpriteTextures::~SpriteTextures() { Clear(); }

void SpriteTextures::Clear() {
    for (auto& [name, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

// Keeps `bytes_` equal to the sum over the entries left. Erasing from an unordered_map leaves
// iterators to other entries valid, which EndFrame relies on while it holds a list of them.
SpriteTextures::Entries::iterator SpriteTextures::Drop(Entries::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    return entries_.erase(it);
}

// The library's version moves whenever a sprite is generated, added or dropped; only the entries
// whose sprite is no longer the one uploaded are dropped (an unknown name's placeholder stays).
// Nothing is generated here: a sprite the library dropped loses its texture too.
void SpriteTextures::DropStale() {
    seenVersion_ = library_.version();
    for (auto it = entries_.begin(); it != entries_.end();) {
        const engine::Sprite* now = library_.Made(it->first);
        // An address can be reused by a new sprite, so the pixel buffer and the size are compared
        // too. The stored pointers may dangle by now and must not be read here.
        const bool same = now ? (now == it->second.sprite && now->image.pixels.data() == it->second.pixels &&
                                 now->image.width == it->second.imageWidth && now->image.height == it->second.imageHeight)
                              : it->second.placeholder && !library_.Has(it->first);
        it = same ? std::next(it) : Drop(it);
    }
}

void SpriteTextures::EndFrame() {
    if (bytes_ > budgetBytes) {
        std::vector<std::pair<uint64_t, Entries::iterator>> old;
        // Entries without a texture count zero bytes, so dropping them would free nothing. If the
        // textures used in this frame alone exceed the budget, the total stays above it.
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.bytes > 0 && it->second.lastUsed < frame_) old.emplace_back(it->second.lastUsed, it);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, it] : old) {
            // With a budget of 1000 and textures of 600 (frame 3), 500 (frame 5) and 300 (frame 7,
            // the current one), the 600 goes first and the remaining 800 ends the loop.
            if (bytes_ <= budgetBytes) break;
            Drop(it);
        }
    }
    ++frame_;
}

const SpriteTextures::Entry& SpriteTextures::Get(std::string_view name) {
    if (library_.version() != seenVersion_) DropStale();
    if (auto it = entries_.find(name); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }

    const engine::Sprite& sprite = library_.Get(name);
    Entry e;
    e.sprite = &sprite;
    e.border = sprite.border;
    e.placeholder = sprite.placeholder;
    e.lastUsed = frame_;
    e.pixels = sprite.image.pixels.data();
    e.imageWidth = sprite.image.width;
    e.imageHeight = sprite.image.height;
    // An image with fewer bytes than its size calls for gets an entry without a texture, so the
    // loops below never read past its pixels.
    if (!sprite.image.empty() && sprite.image.pixels.size() >= static_cast<size_t>(e.imageWidth) * e.imageHeight * 4) {
        constexpr int kMinSide = 8;
        const int side = std::min(e.imageWidth, e.imageHeight);
        e.opaque = true;
        e.uniform = true;
        const size_t bytes = static_cast<size_t>(e.imageWidth) * e.imageHeight * 4;
        for (size_t i = 0; i < bytes && (e.opaque || e.uniform); i += 4) {
            e.opaque = e.opaque && e.pixels[i + 3] == 255;
            e.uniform = e.uniform && std::memcmp(e.pixels + i, e.pixels, 4) == 0;
        }
        // The image is RGBA bytes.
        e.argb = (uint32_t(e.pixels[3]) << 24) | (uint32_t(e.pixels[0]) << 16) | (uint32_t(e.pixels[1]) << 8) | e.pixels[2];
        // Rounds the factor up so that the shorter side reaches the minimum: a side of 3 gives (8
        // + 3 - 1) / 3 = 3, so a 3 x 20 image becomes 9 x 60. Both axes share the factor, which
        // keeps the proportions.
        e.scale = side < kMinSide ? (kMinSide + side - 1) / side : 1;
        e.width = e.imageWidth * e.scale;
        e.height = e.imageHeight * e.scale;
        std::vector<uint8_t> enlarged;
        const uint8_t* data = e.pixels;
        if (e.scale > 1) {
            enlarged.resize(static_cast<size_t>(e.width) * e.height * 4);
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width; ++x)
                    std::memcpy(&enlarged[(static_cast<size_t>(y) * e.width + x) * 4],
                                &e.pixels[(static_cast<size_t>(y / e.scale) * e.imageWidth + x / e.scale) * 4], 4);
            data = enlarged.data();
        }
        // The surface borrows `data` without copying it, so `enlarged` has to live until the
        // texture is made and the surface freed.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data), e.width, e.height, 32,
                                                                  e.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            e.id = ++uploads_;
            e.bytes = static_cast<size_t>(e.width) * e.height * 4;
            bytes_ += e.bytes;
        } else {
            // The entry is still stored, with a null texture and id 0, so the upload is not tried
            // or logged again on each lookup.
            engine::Debug::LogError("[SpriteTextures] cannot upload sprite \"{}\": {}", name, SDL_GetError());
        }
    }
    // Get may have generated the sprite, which moves the version: that is not a change to us.
    seenVersion_ = library_.version();
    return entries_.emplace(std::string(name), e).first->second;
}

}  // namespace desktop
