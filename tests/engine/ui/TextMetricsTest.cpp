#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/TextMetrics.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Every byte 10 px wide, lines 30 px high, whatever the size.
class FixedMeasurer : public TextMeasurer {
public:
    Vector2 Measure(const std::string& text, const std::string&, float) override {
        ++calls;
        return {10.f * static_cast<float>(text.size()), 30.f};
    }
    bool HasGlyph(const std::string&, char32_t) override { return true; }
    int calls = 0;
};

// The lines joined by '|'.
std::string Broken(std::string_view text, float width) {
    std::vector<TextLine> lines;
    MeasureTextBlock(text, "font", 20.f, width, 1.f, &lines);
    std::string out;
    for (const TextLine& l : lines) {
        if (&l != &lines.front()) out += '|';
        out += text.substr(l.begin, l.end - l.begin);
    }
    return out;
}

TEST(TextMetrics, WrappingBreaksAtSpacesAndBetweenChineseCharacters) {
    FixedMeasurer m;
    SetTextMeasurer(&m);
    struct Case {
        const char* text;
        float width;
        const char* lines;
        float widest;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 0.f, "aaa bbb ccc", 110.f},
        {"aaa bbb ccc", 75.f, "aaa bbb|ccc", 70.f},  // the space after bbb does not count
        {"aaa bbb ccc", 40.f, "aaa|bbb|ccc", 30.f},
        {"aaa    bbb", 45.f, "aaa|bbb", 30.f},       // spaces at a break belong to no line
        {"averyveryverylongword x", 50.f, "avery|veryv|erylo|ngwor|d x", 50.f},  // cut where it stops fitting
        {"ab", 5.f, "a|b", 10.f},                    // a character at least on every line
        {"一二三四", 65.f, "一二|三四", 60.f},         // 3 bytes a character here: two a line
        {"一二，三四", 65.f, "一|二，|三四", 60.f},     // a comma never starts a line
        {"一《二》三", 95.f, "一|《二》|三", 90.f},     // an opening mark never ends one
        {"one\ntwo\n", 0.f, "one|two|", 30.f},
        {"one\r\n\ntwo", 100.f, "one||two", 30.f},
        {"", 100.f, "", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextLine> lines;
        const TextBlock b = MeasureTextBlock(c.text, "font", 20.f, c.width, 1.f, &lines);
        EXPECT_EQ(Broken(c.text, c.width), c.lines);
        EXPECT_EQ(b.lines, static_cast<int>(lines.size()));
        EXPECT_FLOAT_EQ(b.width, c.widest);
        EXPECT_FLOAT_EQ(b.height, 30.f * static_cast<float>(b.lines));
    }
    // Broken UTF-8 ends and loses nothing but the spaces at the breaks.
    const std::string broken = "ab\xff\xfe cd\xe4\xb8 ef";
    std::vector<TextLine> lines;
    MeasureTextBlock(broken, "font", 20.f, 30.f, 1.f, &lines);
    size_t kept = 0;
    for (const TextLine& l : lines) kept += l.end - l.begin;
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(kept + 2, broken.size());
    SetTextMeasurer(nullptr);
}

TEST(TextMetrics, LinesAfterTheFirstAdvanceByTheLineSpacing) {
    FixedMeasurer m;
    SetTextMeasurer(&m);
    const TextBlock spaced = MeasureTextBlock("a\nb\nc", "font", 20.f, 0.f, 1.5f);
    EXPECT_FLOAT_EQ(spaced.lineHeight, 30.f);
    EXPECT_FLOAT_EQ(spaced.lineAdvance, 45.f);
    EXPECT_FLOAT_EQ(spaced.height, 30.f + 2 * 45.f);
    EXPECT_FLOAT_EQ(MeasureTextBlock("a", "font", 20.f, 0.f, 1.5f).height, 30.f) << "one line is one line high";
    SetTextMeasurer(nullptr);
}

TEST(TextMetrics, WithoutAMeasurerSizesAreEstimatedWithChineseWiderThanLatin) {
    SetTextMeasurer(nullptr);
    const Vector2 latin = MeasureTextLine("abcd", "", 20.f);
    const Vector2 chinese = MeasureTextLine("你好世界", "", 20.f);
    EXPECT_GT(latin.x, 0.f);
    EXPECT_FLOAT_EQ(chinese.x, 80.f);
    EXPECT_LT(latin.x, chinese.x);
    EXPECT_FLOAT_EQ(latin.y, 24.f);
}

}  // namespace
