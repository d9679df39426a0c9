#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_pixels.h>

#include "desktop/text/FontService.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace desktop {

// Rendered texts of one SDL renderer, drawn as the layout measured them at any scale: each text
// is rendered once per (text, font, pixel size, lines, line advance, alignment) and reused while it
// stays on screen. Its lines are the draw list's (else broken by the layout's rule at the
// logical size, so they break at the same characters whatever the scale), stacked at the line
// advance times the scale. By default a text is rendered in white and tinted when drawn, so a
// colour or fade animation does not render it again; where tinting is slow (software rendering)
// it is rendered in its colour instead, which then joins the key. Entries not drawn for
// `keepFrames` frames are dropped at the end of a frame, and while the textures take more than
// `budgetBytes`, the least recently drawn of those not drawn in the frame go too.
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for an empty text
        int width = 0, height = 0;       // pixels
        uint64_t lastUsed = 0;
        size_t bytes() const { return texture ? static_cast<size_t>(width) * height * 4 : 0; }
    };

    TextCache(SDL_Renderer* renderer, FontService& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for the text drawn in `face` at `scale` output pixels to a logical one.
    const Entry& Get(const engine::DrawText& text, const FontFace& face, float scale,
                     SDL_Color color = {255, 255, 255, 255});

    // Renders ahead, as Get would, the texts asked for that are not cached yet, each once, side by
    // side on up to `threads` threads, this one among them: a face's texts are dealt by size to its
    // shared font and, while there are threads to spare, to spare fonts of the face opened for
    // them here (and closed again at the end); a font is only ever used by one thread at a time.
    // The textures are made here.
    struct Request {
        const engine::DrawText* text;
        const FontFace* face;
        SDL_Color color;
    };
    void Prepare(const std::vector<Request>& requests, float scale, unsigned threads);

    // Render in the text's colour (drawn untinted) rather than white (tinted when drawn).
    void SetTintOnRender(bool on) { tintOnRender_ = on; }
    bool tintOnRender() const { return tintOnRender_; }

    // Ends a frame: drops what was not used for keepFrames frames, then the least recently used
    // while over the budget.
    void EndFrame();
    void Clear();

    size_t size() const { return entries_.size(); }
    // How many times a text was rendered through SDL2_ttf (cache misses).
    uint64_t renders() const { return renders_; }
    uint64_t frame() const { return frame_; }
    size_t bytes() const { return bytes_; }
    uint64_t keepFrames = 120;
    size_t budgetBytes = SIZE_MAX;

private:
    // What rendering a text takes, gathered on the frame thread (fonts are opened and measured
    // there); rendering it touches only the font and new surfaces, so it may run on any thread.
    struct Job {
        const engine::DrawText* text = nullptr;
        const FontFace* face = nullptr;
        OpenFont* font = nullptr;
        int pixelSize = 0;
        std::vector<engine::TextLine> lines;
        float advance = 0.f;  // output pixels
        SDL_Color color{255, 255, 255, 255};
    };
    const std::string& KeyFor(const engine::DrawText& t, const FontFace& face, float scale, SDL_Color color);
    SDL_Color ColorFor(SDL_Color color) const { return tintOnRender_ ? color : SDL_Color{255, 255, 255, 255}; }
    // False when there is nothing to render (no font, an empty text).
    bool MakeJob(const engine::DrawText& t, const FontFace& face, float scale, SDL_Color color, Job& job);
    // The text's pixels, or null; `error` says why when a text that is not blank could not be drawn.
    static SDL_Surface* RenderSurface(const Job& job, std::string& error);
    // The texture of a rendered job (frame thread), saying why one could not be rendered.
    Entry MakeEntry(const Job& job, SDL_Surface* surface, const std::string& error);

    std::string key_;  // reused for every lookup
    SDL_Renderer* renderer_;
    FontService& fonts_;
    using Entries = std::unordered_map<std::string, Entry>;
    Entries::iterator Drop(Entries::iterator it);
    Entries::iterator Add(std::string key, const Entry& entry);

    Entries entries_;
    uint64_t frame_ = 0;
    size_t bytes_ = 0;
    uint64_t renders_ = 0;
    bool tintOnRender_ = false;
};

}  // namespace desktop
