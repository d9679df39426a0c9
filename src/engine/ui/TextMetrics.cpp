/*
 * Measures text and breaks it into lines, using a measurer or, without one, estimated character
 * widths. MeasureTextBlock runs the whole path: BreakTextLines splits at line feeds,
 * ParagraphBreaker wraps the paragraphs that are too wide, and the resulting byte ranges are
 * measured to size the block. The installed measurer and its version counter are shared by all
 * callers. BreakTextLines and TextLineHeight use the measurer passed to them, whereas
 * MeasureTextLine and MeasureTextBlock use the installed one.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::ui {

namespace {
TextMeasurer* g_measurer = nullptr;
unsigned g_version = 0;

// Decodes one UTF-8 sequence at `i`; a malformed or cut-off sequence counts as one replacement
// character for its first byte, so the bytes after it are read again.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE4 >> 4 is 0xE, so three bytes. A
    // continuation byte cannot start a sequence and gets 0.
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the first byte; each later byte adds six. E4 B8 AD goes 0x4,
    // 0x138, 0x4E2D.
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

// Decides two things: these characters are estimated at a full size wide, and lines may break on
// either side of them.
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t'; }

// Punctuation that stays with the character before it: no line starts with it.
bool IsClosing(char32_t cp) {
    switch (cp) {
        case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']': case U'%':
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A:
        case 0xFF1B: case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x300B: case 0x3009:
        case 0x201D: case 0x2019: case 0xFF05:
            return true;
        default:
            return false;
    }
}

// Punctuation that stays with the character after it: no line ends with it.
bool IsOpening(char32_t cp) {
    switch (cp) {
        case U'(': case U'[': case 0xFF08: case 0x300C: case 0x300E: case 0x3010: case 0x300A:
        case 0x3008: case 0x201C: case 0x2018:
            return true;
        default:
            return false;
    }
}

// The order of the tests matters: a run of spaces stays whole, and after a space a break is
// allowed even before closing punctuation. Two narrow characters never separate, which keeps Latin
// words together.
bool BreaksBetween(char32_t prev, char32_t cur) {
    if (IsSpace(cur)) return false;  // spaces go with the piece before them
    if (IsSpace(prev)) return true;
    return (IsWide(prev) || IsWide(cur)) && !IsClosing(cur) && !IsOpening(prev);
}

// Widths are fractions of the size: "mill" at 20 is 17 + 3 x 6 = 35.
float EstimateAdvance(char32_t cp, float size) {
    if (cp == ' ') return 0.28f * size;
    if (IsWide(cp)) return size;
    if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '.' || cp == ',' || cp == '!' || cp == '|' || cp == '\'' ||
        cp == ':' || cp == ';')
        return 0.3f * size;
    if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W') return 0.85f * size;
    return 0.55f * size;
}

Vector2 Measure(std::string_view text, const std::string& font, float size, TextMeasurer* measurer) {
    if (measurer) return measurer->Measure(std::string(text), font, size);
    float w = 0.f;
    for (size_t i = 0; i < text.size();) w += EstimateAdvance(NextCodePoint(text, i), size);
    return {w, 1.2f * size};
}

// Can step back by bytes, since a space or tab byte never occurs inside a longer UTF-8 sequence. A
// range of only spaces becomes empty at `begin`.
size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return end;
}

// Greedy breaking of one paragraph (no line feeds) at `offset` in the whole text.
class ParagraphBreaker {
public:
    ParagraphBreaker(std::string_view text, size_t offset, const std::string& font, float size, float width,
                     TextMeasurer* measurer, std::vector<TextLine>& out)
        : text_(text), offset_(offset), font_(font), size_(size), width_(width), measurer_(measurer), out_(out) {}

    // A break is known only once the character after it has been read, so the last piece is placed
    // after the loop. Place emits a line only when the next one starts, which leaves the last line
    // for the final Emit.
    void Run() {
        size_t pieceStart = 0;
        char32_t prev = 0;
        for (size_t i = 0; i < text_.size();) {
            const size_t at = i;
            const char32_t cp = NextCodePoint(text_, i);
            if (at > 0 && BreaksBetween(prev, cp)) {
                Place(pieceStart, at);
                pieceStart = at;
            }
            prev = cp;
        }
        Place(pieceStart, text_.size());
        Emit(lineStart_, lineEnd_);
    }

private:
    // Trailing spaces don't count, so a word still fits when only the space after it would
    // overflow. The whole range is measured anew, because a measurer's widths need not add up
    // piece by piece.
    float Width(size_t begin, size_t end) const {
        return Measure(text_.substr(begin, TrimEnd(text_, begin, end) - begin), font_, size_, measurer_).x;
    }
    void Emit(size_t begin, size_t end) {
        // Positions here are relative to the paragraph; the offset makes them positions in the
        // whole text.
        out_.push_back({static_cast<uint32_t>(offset_ + begin), static_cast<uint32_t>(offset_ + TrimEnd(text_, begin, end))});
    }
    void Place(size_t begin, size_t end) {
        if (begin == end) return;
        // A line holding only spaces is not closed, which would emit an empty line. With estimated
        // widths at size 10 and width 30, "aaa bbb" measures 35.8, so 0..3 is emitted and the next
        // line starts at 4.
        if (TrimEnd(text_, lineStart_, lineEnd_) > lineStart_ && Width(lineStart_, end) > width_) {
            Emit(lineStart_, lineEnd_);
            while (begin < end && IsSpace(static_cast<unsigned char>(text_[begin]))) ++begin;
            lineStart_ = begin;
        }
        lineEnd_ = end;
        // A piece too wide for a line of its own is cut where it stops fitting, a character at least.
        while (Width(lineStart_, lineEnd_) > width_) {
            // The first character is taken unmeasured, so each cut moves forward even if the width
            // is below one character. At size 10 and width 12, "abcdef" is cut into "ab" and "cd",
            // and "ef" stays open.
            size_t cut = lineStart_;
            NextCodePoint(text_, cut);
            for (size_t next = cut; next < lineEnd_;) {
                NextCodePoint(text_, next);
                if (Width(lineStart_, next) > width_) break;
                cut = next;
            }
            // This also stops at a last character that is too wide by itself; it remains the open
            // line.
            if (TrimEnd(text_, lineStart_, lineEnd_) <= cut) break;  // only spaces follow: they go
            Emit(lineStart_, cut);
            lineStart_ = cut;
        }
    }

    std::string_view text_;
    size_t offset_;
    // Held by reference, like the output list, so the breaker must not outlive the call that made
    // it.
    const std::string& font_;
    float size_, width_;
    TextMeasurer* measurer_;
    std::vector<TextLine>& out_;
    // The open line, placed but not yet emitted.
    size_t lineStart_ = 0, lineEnd_ = 0;
};
}  // namespace

void SetTextMeasurer(TextMeasurer* measurer) {
    // Only the pointer is kept, so the measurer must stay alive until it is replaced or removed.
    g_measurer = measurer;
    ++g_version;
}
unsigned TextMeasurerVersion() { return g_version; }
TextMeasurer* GetTextMeasurer() { return g_measurer; }

Vector2 MeasureTextLine(std::string_view text, const std::string& font, float size) {
    return Measure(text, font, size, g_measurer);
}

float TextLineHeight(const std::string& font, float size, TextMeasurer* measurer) {
    if (measurer) return measurer->Measure("Ag", font, size).y;
    return 1.2f * size;
}

std::vector<TextLine> BreakTextLines(std::string_view text, const std::string& font, float size, float wrapWidth,
                                     TextMeasurer* measurer) {
    std::vector<TextLine> lines;
    // Empty text has no lines, but a final line feed opens an empty one: "a\n" gives 0..1 and
    // 2..2.
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Drops the carriage return of a CRLF ending: "ab\r\ncd" gives 0..2 and 4..6.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // Trailing spaces count here and stay in a line that fits; a paragraph they push past the
        // width goes to the breaker, which trims them.
        if (wrapWidth <= 0.f || Measure(para, font, size, measurer).x <= wrapWidth)
            lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(start + para.size())});
        else
            ParagraphBreaker(para, start, font, size, wrapWidth, measurer, lines).Run();
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextBlock MeasureTextBlock(std::string_view text, const std::string& font, float size, float wrapWidth,
                           float lineSpacing, std::vector<TextLine>* lines) {
    TextBlock block;
    std::vector<TextLine> own;
    // A list supplied by the caller is overwritten, not appended to.
    std::vector<TextLine>& broken = lines ? *lines : own;
    broken = BreakTextLines(text, font, size, wrapWidth, g_measurer);
    if (broken.empty()) return block;
    for (const TextLine& line : broken)
        block.width = std::max(block.width, MeasureTextLine(text.substr(line.begin, line.end - line.begin), font, size).x);
    block.lines = static_cast<int>(broken.size());
    block.lineHeight = TextLineHeight(font, size, g_measurer);
    block.lineAdvance = block.lineHeight * lineSpacing;
    block.height = block.lineHeight + static_cast<float>(block.lines - 1) * block.lineAdvance;
    return block;
}

}  // namespace engine::ui
