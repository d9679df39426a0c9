#include <gtest/gtest.h>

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

TEST(TextMetrics, WrappingBreaksAtSpacesAndBetweenChineseCharacters) {
    FixedMeasurer m;
    SetTextMeasurer(&m);
    struct Case {
        const char* text;
        float width;
        int lines;
        float widest;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 0.f, 1, 110.f},
        {"aaa bbb ccc", 75.f, 2, 70.f},
        {"aaa bbb ccc", 40.f, 3, 30.f},
        {"averyveryverylongword x", 50.f, 2, 210.f},  // a word wider than the width stays whole
        {"一二三四", 65.f, 2, 60.f},                     // 3 bytes a character here: two a line
        {"one\ntwo\n", 0.f, 3, 30.f},
        {"", 100.f, 0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock b = MeasureTextBlock(c.text, "font", 20.f, c.width);
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_FLOAT_EQ(b.width, c.widest);
        EXPECT_FLOAT_EQ(b.height, 30.f * static_cast<float>(c.lines));
    }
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
