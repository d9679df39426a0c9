#pragma once
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {
class TextMeasurer;
}

namespace engine::ui {

// Text sizes for layout. The backend's font service installs its measurer so the UI wraps and
// sizes text as the backend draws it; without one (headless) sizes are estimated from the code
// points: Latin about half the pixel size wide, CJK a full size, lines 1.2 sizes high.
void SetTextMeasurer(TextMeasurer* measurer);
TextMeasurer* GetTextMeasurer();
// Changes whenever a measurer is installed or removed, so cached sizes can tell they are stale.
unsigned TextMeasurerVersion();

// One line, no wrapping.
Vector2 MeasureTextLine(std::string_view text, const std::string& font, float size);

struct TextBlock {
    float width = 0.f;  // widest line
    float height = 0.f;
    int lines = 0;
};
// The block `text` makes at `size`: explicit line breaks always, and, when `wrapWidth` > 0,
// greedy wrapping at spaces and between CJK characters (a word wider than the width stays whole).
TextBlock MeasureTextBlock(std::string_view text, const std::string& font, float size, float wrapWidth,
                           float lineSpacing = 1.f);

}  // namespace engine::ui
