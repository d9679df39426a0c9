#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/SpriteLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// The sprite library's images as textures of one SDL renderer: each sprite is uploaded once, and
// again only when the library replaces or drops it. While the textures take more than their budget,
// the least recently drawn go at the end of a frame (EndFrame), none drawn in it.
class SpriteTextures {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t id = 0;  // unique for every upload, so caches of drawn sprites can tell a replacement
        const engine::Sprite* sprite = nullptr;  // only compared: the library may have dropped it
        engine::SpriteBorder border;              // the sprite's, in texels of the image
        bool placeholder = false;
        const uint8_t* pixels = nullptr;  // the image the texture was made from
        int imageWidth = 0, imageHeight = 0;
        // The texture is the image enlarged by a whole factor when it is tiny (see Get).
        int scale = 1;
        int width = 0, height = 0;  // of the texture
        // Every pixel fully opaque (a map backdrop): drawn without blending, which in software
        // is several times cheaper a pixel and gives the same picture.
        bool opaque = false;
        // Every texel the same colour (a veil, a flat panel): `argb` is that colour.
        bool uniform = false;
        uint32_t argb = 0;
        uint64_t lastUsed = 0;  // frame
        size_t bytes = 0;       // of the texture
    };

    SpriteTextures(SDL_Renderer* renderer, engine::SpriteLibrary& library);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of the named sprite (the library's placeholder for an unknown name); an entry
    // with a null texture when the image is empty or the upload failed. Images under 8 pixels on
    // a side are uploaded enlarged (nearest pixel) to at least 8: SDL's software triangle filler
    // samples smaller textures wrongly.
    const Entry& Get(std::string_view name);
    void Clear();
    // Ends a frame: while the textures take more than budgetBytes, drops the least recently drawn
    // of those not drawn in the frame.
    void EndFrame();

    // Smooth (bilinear) or nearest-pixel scaling for textures made from now on.
    void SetSmooth(bool smooth) { smooth_ = smooth; }

    size_t size() const { return entries_.size(); }
    uint64_t uploads() const { return uploads_; }
    size_t bytes() const { return bytes_; }
    size_t budgetBytes = SIZE_MAX;

private:
    void DropStale();
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Entries = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    Entries::iterator Drop(Entries::iterator it);

    SDL_Renderer* renderer_;
    engine::SpriteLibrary& library_;
    Entries entries_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    uint64_t seenVersion_ = 0;
    uint64_t uploads_ = 0;
    bool smooth_ = true;
};

}  // namespace desktop
