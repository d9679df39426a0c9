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
    const int a = static_cast<int>(alignment);
    t.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    t.valign = a / 3 == 0 ? TextVAlign::Top : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    const Layout& l = layout();
    // One line that is the whole text needs no list (the common label).
    if (l.lines.size() != 1 || l.lines[0].begin != 0 || l.lines[0].end != text.size()) t.lines = l.lines;
    t.wrap = false;  // already broken, here
    t.lineAdvance = l.block.lineAdvance;
    t.rotation = where.rotation;
    out.Add(t);
}

const Text::Layout& Text::layout() const {
    const float width = enableWordWrapping ? rectTransform()->size().x : 0.f;
    Layout& c = layout_;
    const unsigned version = TextMeasurerVersion();
    if (c.version != version || c.text != text || c.font != font || c.size != fontSize || c.width != width ||
        c.spacing != lineSpacing) {
        c.version = version, c.text = text, c.font = font, c.size = fontSize, c.width = width, c.spacing = lineSpacing;
        c.block = MeasureTextBlock(text, font, fontSize, width, lineSpacing, &c.lines);
    }
    return c;
}

float Text::preferredWidth() const {
    Cache& c = widthCache_;
    const unsigned version = TextMeasurerVersion();
    if (c.version != version || c.text != text || c.font != font || c.size != fontSize) {
        c.version = version, c.text = text, c.font = font, c.size = fontSize;
        c.value = MeasureTextBlock(text, font, fontSize, 0.f).width;
    }
    return c.value;
}

float Text::preferredHeight() const { return layout().block.height; }

}  // namespace engine::ui
