#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::ui {

namespace {
TextMeasurer* g_measurer = nullptr;
unsigned g_version = 0;

// Decodes one UTF-8 sequence at `i`; a broken byte counts as one replacement character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float EstimateAdvance(char32_t cp, float size) {
    if (cp == ' ') return 0.28f * size;
    if (IsWide(cp)) return size;
    if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '.' || cp == ',' || cp == '!' || cp == '|' || cp == '\'' ||
        cp == ':' || cp == ';')
        return 0.3f * size;
    if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W') return 0.85f * size;
    return 0.55f * size;
}

float LineHeight(const std::string& font, float size) {
    if (g_measurer) return g_measurer->Measure("Ag", font, size).y;
    return 1.2f * size;
}

float Width(std::string_view text, const std::string& font, float size) {
    return MeasureTextLine(text, font, size).x;
}
}  // namespace

void SetTextMeasurer(TextMeasurer* measurer) {
    g_measurer = measurer;
    ++g_version;
}
unsigned TextMeasurerVersion() { return g_version; }
TextMeasurer* GetTextMeasurer() { return g_measurer; }

Vector2 MeasureTextLine(std::string_view text, const std::string& font, float size) {
    if (g_measurer) return g_measurer->Measure(std::string(text), font, size);
    float w = 0.f;
    for (size_t i = 0; i < text.size();) w += EstimateAdvance(NextCodePoint(text, i), size);
    return {w, 1.2f * size};
}

TextBlock MeasureTextBlock(std::string_view text, const std::string& font, float size, float wrapWidth,
                           float lineSpacing) {
    TextBlock block;
    if (text.empty()) return block;
    auto addLine = [&](std::string_view line) {
        block.width = std::max(block.width, Width(line, font, size));
        ++block.lines;
    };
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth <= 0.f || Width(para, font, size) <= wrapWidth) {
            addLine(para);
        } else {
            // Break points: after a space, and before and after every wide character.
            std::string line;
            std::string pending;  // the current unbreakable piece
            auto place = [&](const std::string& piece) {
                if (piece.empty()) return;
                const std::string candidate = line + piece;
                if (!line.empty() && Width(candidate, font, size) > wrapWidth) {
                    std::string_view trimmed = line;
                    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
                    addLine(trimmed);
                    line = piece;
                    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
                } else {
                    line = candidate;
                }
            };
            for (size_t i = 0; i < para.size();) {
                const size_t at = i;
                const char32_t cp = NextCodePoint(para, i);
                const std::string_view bytes = para.substr(at, i - at);
                if (IsWide(cp)) {
                    place(pending);
                    pending.clear();
                    place(std::string(bytes));
                } else if (cp == ' ') {
                    pending += bytes;
                    place(pending);
                    pending.clear();
                } else {
                    pending += bytes;
                }
            }
            place(pending);
            std::string_view last = line;
            while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
            addLine(last);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float lh = LineHeight(font, size);
    block.height = block.lines > 0 ? lh + (block.lines - 1) * lh * lineSpacing : 0.f;
    return block;
}

}  // namespace engine::ui
