#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

// What one frame shows, in the logical 720 x 1280 screen space (origin top-left, y down), in
// draw order. World renderers (through the camera) and UI layers fill it in the render phase; a
// backend rasterises it (SDL window, offscreen surface for screenshots) or ignores it (headless).
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct DrawSprite {
    std::string sprite;      // name in the sprite library; empty draws a plain rectangle
    Rect dest;               // before rotation, in screen pixels
    Vector2 pivot{0.5f, 0.5f};  // rotation centre, normalised in dest
    float rotation = 0.f;    // degrees, counter-clockwise on screen
    Color color = Color::White();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.f;  // 0..1 of the sprite shown, from the left / bottom / top (radial)
    bool fillFromEnd = false;  // horizontal from the right, vertical from the top
    bool flipX = false;
    // Draw 9-sliced with the sprite's border (library SpriteBorder): the corners keep their
    // pixel size times sliceScale, the edges and the centre stretch to fill dest.
    bool sliced = false;
    float sliceScale = 1.f;
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

// One line of a text: its bytes [begin, end).
struct TextLine {
    uint32_t begin = 0, end = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct DrawText {
    std::string text;        // UTF-8
    std::string font;        // font key (resolved by the backend's font service); empty: default
    float size = 24.f;       // pixel size in logical space
    Color color = Color::White();
    Rect rect;               // layout box
    TextAlign align = TextAlign::Center;   // of the block in the box, and of each line in the block
    TextVAlign valign = TextVAlign::Middle;
    // The lines as the layout broke them, shared with the widget that measured them (a frame
    // copies no lines). Null or empty: the backend breaks the text itself, at line feeds and,
    // with `wrap`, at the box's width, by the layout's rule in logical pixels.
    std::shared_ptr<const std::vector<TextLine>> lines;
    bool wrap = true;
    // From one line's top to the next, in logical pixels; 0: the font's line height.
    float lineAdvance = 0.f;
    float rotation = 0.f;
    // Drawn at `scale` times the size it is rendered at, about the box's anchor: a text animated in
    // scale (a floating number shrinking away) is rendered once, at `size`, and its pixels scaled.
    float scale = 1.f;
};

struct DrawCommand {
    enum class Kind : uint8_t { Sprite, Text, ClipPush, ClipPop } kind = Kind::Sprite;
    DrawSprite sprite;
    DrawText text;
    Rect clip;  // ClipPush: scissor rectangle
};

class DrawList {
public:
    void Clear() { commands_.clear(); }
    void Add(const DrawSprite& s) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::Sprite;
        c.sprite = s;
    }
    void Add(const DrawText& t) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::Text;
        c.text = t;
    }
    void Add(DrawText&& t) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::Text;
        c.text = std::move(t);
    }
    void PushClip(Rect r) {
        DrawCommand& c = commands_.emplace_back();
        c.kind = DrawCommand::Kind::ClipPush;
        c.clip = r;
    }
    void PopClip() { commands_.emplace_back().kind = DrawCommand::Kind::ClipPop; }
    const std::vector<DrawCommand>& commands() const { return commands_; }

private:
    std::vector<DrawCommand> commands_;
};

// Text measurement, provided by the backend's font service (headless: an estimate), so that the
// UI can wrap and lay out text the same way the backend draws it.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height of `text` in one line at `size` pixels in `font`.
    virtual Vector2 Measure(const std::string& text, const std::string& font, float size) = 0;
    // Whether `font` has a glyph for the code point.
    virtual bool HasGlyph(const std::string& font, char32_t codePoint) = 0;
};

}  // namespace engine
