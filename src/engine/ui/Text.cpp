/*
 * Breaks a label into lines and emits it as draw commands. Emit and preferredHeight share the
 * layout() cache, while preferredWidth keeps its own unwrapped measure. Each cache compares its
 * inputs and the measurer version on every call, so changing a public field needs no invalidation
 * call.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

void Text::Emit(DrawList& out, const GraphicPlacement& where) const {
    if (text.empty()) return;
    DrawText t;
    t.text = text;
    t.font = font;
    t.size = fontSize;
    t.color = drawColor(where.alpha);
    t.rect = where.dest;
    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, so 5 %
    // 3 = 2 gives Right and 5 / 3 = 1 gives Middle.
    const int a = static_cast<int>(alignment);
    t.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    t.valign = a / 3 == 0 ? TextVAlign::Top : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    const Layout& l = layout();
    t.lines = l.lines;
    t.wrap = false;  // broken already, here
    t.lineAdvance = l.block.lineAdvance;
    t.rotation = where.rotation;
    if (outlineWidth > 0.f && outlineColor.a > 0.f) {
        DrawText ring = t;
        // Scaled by the text's alpha so the outline fades along with it: 0.8 under a text at 0.5
        // gives 0.4.
        ring.color = outlineColor.WithAlpha(outlineColor.a * t.color.a);
        const float w = outlineWidth;
        for (const Vector2 corner : {Vector2{-w, -w}, Vector2{w, -w}, Vector2{-w, w}, Vector2{w, w}}) {
            ring.rect = Rect(t.rect.x + corner.x, t.rect.y + corner.y, t.rect.width, t.rect.height);
            out.Add(ring);
        }
    }
    // Moved only now, because the loop above still reads t.rect.
    out.Add(std::move(t));
}

const Text::Layout& Text::layout() const {
    // A width of 0 turns wrapping off, leaving line feeds as the only breaks.
    const float width = enableWordWrapping ? rectTransform()->size().x : 0.f;
    Layout& c = layout_;
    const unsigned version = TextMeasurerVersion();
    if (c.version != version || c.text != text || c.font != font || c.size != fontSize || c.width != width ||
        c.spacing != lineSpacing) {
        c.version = version, c.text = text, c.font = font, c.size = fontSize, c.width = width, c.spacing = lineSpacing;
        std::vector<TextLine> lines;
        c.block = MeasureTextBlock(text, font, fontSize, width, lineSpacing, &lines);
        // A new list each time: draw lists of earlier frames may still hold the old one. One line
        // that is the whole text (the common label) needs none.
        const bool whole = lines.size() == 1 && lines[0].begin == 0 && lines[0].end == text.size();
        c.lines = whole || lines.empty() ? nullptr : std::make_shared<const std::vector<TextLine>>(std::move(lines));
    }
    return c;
}

float Text::preferredWidth() const {
    // Wrap width and line spacing are not part of this key, since the unwrapped width depends on
    // neither; resizing the label does not measure it again.
    Cache& c = widthCache_;
    const unsigned version = TextMeasurerVersion();
    if (c.version != version || c.text != text || c.font != font || c.size != fontSize) {
        c.version = version, c.text = text, c.font = font, c.size = fontSize;
        c.value = MeasureTextBlock(text, font, fontSize, 0.f).width;
    }
    return c.value;
}

// When wrapping, this depends on the rectangle's current width, so the width must be settled
// before the height is asked for.
float Text::preferredHeight() const { return layout().block.height; }

}  // namespace engine::ui
