// The UI fixture first: it names the UI's Image unqualified, which the renderer's would make ambiguous.
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/render/OffscreenRenderer.h"
#include "desktop/render/ViewTransform.h"
#include "desktop/text/FontService.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIRenderSystem.h"

namespace {

using desktop::FontService;
using namespace engine;
using namespace engine::ui;

FontService& Fonts() { return FontService::Instance(); }

// One line of text as drawn: the rows from its first to its last inked row and its inked columns.
struct Band {
    int top = 0, bottom = 0, left = 0, right = 0;
    int width() const { return right - left + 1; }
};

// The runs of rows holding bright pixels, top to bottom.
std::vector<Band> InkBands(const desktop::OffscreenRenderer& out) {
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < out.height(); ++y) {
        int left = out.width(), right = -1;
        for (int x = 0; x < out.width(); ++x)
            if (out.PixelAt(x, y).g > 100) left = std::min(left, x), right = std::max(right, x);
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand) bands.push_back({y, y, left, right});
        Band& b = bands.back();
        b.bottom = y, b.left = std::min(b.left, left), b.right = std::max(b.right, right);
        inBand = true;
    }
    return bands;
}

// UI texts laid out with the real fonts, then drawn offscreen at window sizes other than the
// logical screen's.
class LaidOutText : public uitest::UiFixture {
protected:
    LaidOutText() { SetTextMeasurer(&Fonts()); }
    ~LaidOutText() override { SetTextMeasurer(nullptr); }

    Text* Label(const std::string& text, const char* font, float size, Vector2 corner, Vector2 boxSize) {
        Text* label = UIFactory::CreateText("Label", canvas->transform(), text);
        Place(label->gameObject(), corner, boxSize);
        label->font = font;
        label->fontSize = size;
        label->color = Color::Green();
        label->alignment = TextAnchor::UpperLeft;
        return label;
    }
    void Draw(desktop::OffscreenRenderer& out) {
        DrawList list;
        AppendUI(list);
        out.Render(list);
    }
    SpriteLibrary library;
};

TEST_F(LaidOutText, LinesAreStackedAtTheLayoutsSpacingAndFillTheHeightItMeasured) {
    Text* label = Label("HHHH HHHH HHHH HHHH", "DejaVu Sans", 30.f, {100, 300}, {130, 600});
    label->lineSpacing = 1.5f;
    const TextBlock block = MeasureTextBlock(label->text, label->font, 30.f, 130.f, 1.5f);
    ASSERT_EQ(block.lines, 4);
    // The box as high as the layout measured the block: drawn at the top or at the bottom of
    // it, the lines land on the same rows.
    Place(label->gameObject(), {100, 300}, {130, label->preferredHeight()});

    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{540, 960}, std::pair{541, 963}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const float scale = desktop::ViewTransform::Letterbox(w, h).scale;
        desktop::OffscreenRenderer out(w, h, Fonts(), library);
        label->alignment = TextAnchor::UpperLeft;
        Draw(out);
        const std::vector<Band> top = InkBands(out);
        label->alignment = TextAnchor::LowerLeft;
        Draw(out);
        const std::vector<Band> bottom = InkBands(out);
        ASSERT_EQ(top.size(), 4u);
        ASSERT_EQ(bottom.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(top[i].top - top[0].top, i * block.lineAdvance * scale, 1.5) << "line " << i;
            EXPECT_NEAR(bottom[i].top, top[i].top, 2) << "line " << i;
        }
    }
}

TEST_F(LaidOutText, WrappedLinesBreakWhereTheLayoutBrokeThemAtAnOddWindowSize) {
    const std::string text = "第12波：敌人的生命值提高20%，击败后金币奖励翻倍。Upgrade the turret before wave 13!";
    desktop::OffscreenRenderer out(541, 963, Fonts(), library);
    Text* label = Label(text, "Noto Sans CJK SC", 26.f, {40, 200}, {200, 900});
    // Every width from a few characters to most of the screen: the window's own wrapping at
    // its pixel size broke some of them elsewhere.
    for (float width = 150.f; width <= 600.f; width += 17.f) {
        SCOPED_TRACE("width " + std::to_string(width));
        Place(label->gameObject(), {40, 200}, {width, 900});
        std::vector<TextLine> lines;
        MeasureTextBlock(text, label->font, 26.f, width, 1.f, &lines);
        Draw(out);
        const std::vector<Band> bands = InkBands(out);
        // The layout's lines drawn one by one, far apart: each as wide as its line in the block.
        DrawList apart;
        for (size_t i = 0; i < lines.size(); ++i) {
            DrawText t;
            t.text = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
            t.font = label->font;
            t.size = 26.f;
            t.color = Color::Green();
            t.rect = {40.f, 40.f + 80.f * float(i), 700.f, 60.f};
            t.align = TextAlign::Left;
            t.valign = TextVAlign::Top;
            t.wrap = false;
            apart.Add(t);
        }
        out.Render(apart);
        const std::vector<Band> single = InkBands(out);
        // A list built by hand, without lines, is broken by the same rule at the box's width.
        DrawList byHand;
        DrawText t = apart.commands()[0].text;
        t.text = text;
        t.rect.width = width;
        t.wrap = true;
        byHand.Add(t);
        out.Render(byHand);
        const std::vector<Band> wrapped = InkBands(out);
        ASSERT_EQ(bands.size(), lines.size());
        ASSERT_EQ(single.size(), lines.size());
        ASSERT_EQ(wrapped.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i) + ": " + text.substr(lines[i].begin, lines[i].end - lines[i].begin));
            EXPECT_EQ(bands[i].width(), single[i].width());
            EXPECT_EQ(wrapped[i].width(), single[i].width());
        }
    }
}

}  // namespace
