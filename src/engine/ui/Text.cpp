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
    t.wrap = enableWordWrapping;
    t.rotation = where.rotation;
    out.Add(t);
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

float Text::preferredHeight() const {
    const float width = enableWordWrapping ? rectTransform()->size().x : 0.f;
    Cache& c = heightCache_;
    const unsigned version = TextMeasurerVersion();
    if (c.version != version || c.text != text || c.font != font || c.size != fontSize || c.width != width ||
        c.spacing != lineSpacing) {
        c.version = version, c.text = text, c.font = font, c.size = fontSize, c.width = width, c.spacing = lineSpacing;
        c.value = MeasureTextBlock(text, font, fontSize, width, lineSpacing).height;
    }
    return c.value;
}

}  // namespace engine::ui
