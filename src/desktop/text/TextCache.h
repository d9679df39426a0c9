#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL2/SDL_pixels.h>

#include "desktop/text/FontService.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// Rendered texts of one SDL renderer, drawn as the layout measured them at any scale: each text
// is rendered once per (text, font, pixel size, lines, line advance, alignment) and reused while it
// stays on screen. Its lines are the draw list's (else broken by the layout's rule at the
// logical size, so they break at the same characters whatever the scale), stacked at the line
// advance times the scale. By default a text is rendered in white and tinted when drawn, so a
// colour or fade animation does not render it again; where tinting is slow (software rendering)
// it is rendered in its colour instead, which then joins the key. Entries not drawn for
// `keepFrames` frames are dropped at the end of a frame.
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for an empty text
        int width = 0, height = 0;       // pixels
        uint64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, FontService& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for the text drawn in `face` at `scale` output pixels to a logical one.
    const Entry& Get(const engine::DrawText& text, const FontFace& face, float scale,
                     SDL_Color color = {255, 255, 255, 255});

    // Render in the text's colour (drawn untinted) rather than white (tinted when drawn).
    void SetTintOnRender(bool on) { tintOnRender_ = on; }
    bool tintOnRender() const { return tintOnRender_; }

    // Ends a frame: drops what was not used for keepFrames frames.
    void EndFrame();
    void Clear();

    size_t size() const { return entries_.size(); }
    // How many times a text was rendered through SDL2_ttf (cache misses).
    uint64_t renders() const { return renders_; }
    uint64_t frame() const { return frame_; }
    uint64_t keepFrames = 120;

private:
    Entry Render(const engine::DrawText& text, const FontFace& face, int pixelSize, float scale, SDL_Color color);

    std::string key_;  // reused for every lookup
    SDL_Renderer* renderer_;
    FontService& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
    bool tintOnRender_ = false;
};

}  // namespace desktop
