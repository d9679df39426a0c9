#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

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

// The height of one line of `font` at `size`, through `measurer` (null: the estimate).
float TextLineHeight(const std::string& font, float size, TextMeasurer* measurer);

// Where `text` breaks into lines at `size`, measured through `measurer` (null: the estimate):
// at every line feed and, when `wrapWidth` > 0, greedily before the piece that would pass the
// width. Pieces break after spaces (the spaces at a break belong to no line) and before and after
// every CJK character, except before closing punctuation ("，" "。" ")" ...) and after opening
// punctuation ("《" "（" ...). A piece wider than the width on its own is cut between characters.
// The lines are byte ranges of `text`, without line feeds.
std::vector<TextLine> BreakTextLines(std::string_view text, const std::string& font, float size, float wrapWidth,
                                     TextMeasurer* measurer);

struct TextBlock {
    float width = 0.f;  // widest line
    float height = 0.f;  // one line's height, plus a line advance for every further line
    int lines = 0;
    float lineHeight = 0.f;
    float lineAdvance = 0.f;  // from one line's top to the next: lineHeight x lineSpacing
};
// The block `text` makes at `size` with the installed measurer, broken as BreakTextLines does;
// `lines`, when given, receives the lines.
TextBlock MeasureTextBlock(std::string_view text, const std::string& font, float size, float wrapWidth,
                           float lineSpacing = 1.f, std::vector<TextLine>* lines = nullptr);

}  // namespace engine::ui
