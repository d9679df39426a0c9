/*
 * Turns widget trees into draw commands and checks the commands' order, rectangles, colours, fills
 * and text lines. Widgets are placed with y up from the bottom while commands use a top-left
 * origin, so a box whose top edge is at t gets y = 1280 - t. The helper Frame collects the list
 * afresh without stepping the engine, so a changed field shows in the next call. The last test
 * instead lets the render system fill its own list or the hub's during engine steps.
 */
#include "UiFixture.h"

#include "engine/render/RenderHub.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIRenderSystem.h"

namespace uitest {
namespace {

class UiDrawing : public UiFixture {
protected:
    std::vector<DrawCommand> Frame() {
        DrawList list;
        AppendUI(list);
        return list.commands();
    }
};

TEST_F(UiDrawing, LayersDrawBackToFrontInDrawListSpaceWithGroupAlpha) {
    Canvas* top = UIFactory::CreateCanvas("Top", 5);
    // Made before the panel but drawn last (cmds[2]), because its canvas lies over the fixture's.
    Box("Over", top->transform(), {0, 0}, {10, 10})->sprite = "over";
    CanvasGroup* view = View("View");
    view->alpha = 0.5f;
    Image* panel = Box("Panel", view->transform(), {100, 200}, {300, 100});
    panel->sprite = "panel";
    panel->color = Color(1.f, 0.5f, 0.f, 0.8f);
    Text* label = UIFactory::CreateText("Label", panel->transform(), "你好 world");
    RectTransform::Of(label->gameObject())->Stretch();
    label->alignment = TextAnchor::LowerRight;
    label->font = "default";
    View("Hidden")->alpha = 0.f;
    // A group with alpha 0 drops its children from the list, which is why three commands remain
    // and not four.
    Box("Ghost", canvas->transform()->Find("Hidden"), {0, 0}, {50, 50});

    const auto cmds = Frame();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].sprite.sprite, "panel");
    EXPECT_EQ(cmds[0].sprite.dest, Rect(100, 1280 - 300, 300, 100));
    // Group alpha multiplies alpha alone: 0.8 * 0.5 = 0.4, while green stays 0.5.
    EXPECT_FLOAT_EQ(cmds[0].sprite.color.a, 0.4f);
    EXPECT_FLOAT_EQ(cmds[0].sprite.color.g, 0.5f);
    ASSERT_EQ(cmds[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(cmds[1].text.text, "你好 world");
    EXPECT_EQ(cmds[1].text.rect, Rect(100, 1280 - 300, 300, 100));
    EXPECT_EQ(cmds[1].text.align, TextAlign::Right);
    EXPECT_EQ(cmds[1].text.valign, TextVAlign::Bottom);
    EXPECT_EQ(cmds[2].sprite.sprite, "over");

    // The font of one widget replaced at run time.
    label->font = "Noto Sans CJK SC";
    EXPECT_EQ(Frame()[1].text.font, "Noto Sans CJK SC");
}

TEST_F(UiDrawing, FilledImagesCarryTheirFill) {
    struct Case {
        // The widget's enum and the draw list's share a name: method is set on the image, fill is
        // expected in the command.
        Image::FillMethod method;
        int origin;
        FillMethod fill;
        bool fromEnd;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, FillMethod::Horizontal, false},
        {Image::FillMethod::Horizontal, Image::Right, FillMethod::Horizontal, true},
        {Image::FillMethod::Vertical, Image::Bottom, FillMethod::Vertical, false},
        {Image::FillMethod::Vertical, Image::Top, FillMethod::Vertical, true},
        {Image::FillMethod::Radial360, 2, FillMethod::Radial360, false},
    };
    Image* bar = Box("Loading", nullptr, {0, 0}, {100, 10});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 1.5f;
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        const auto cmds = Frame();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].sprite.fill, c.fill);
        EXPECT_EQ(cmds[0].sprite.fillFromEnd, c.fromEnd);
        // The 1.5 set above is clamped to 1 in the command.
        EXPECT_FLOAT_EQ(cmds[0].sprite.fillAmount, 1.f);
    }
    bar->fillAmount = 0.f;
    // Nothing filled means no command at all, not an empty one.
    EXPECT_TRUE(Frame().empty());
    bar->type = Image::Type::Sliced;
    // The fill amount is still 0, but a sliced image ignores it and is drawn.
    EXPECT_TRUE(Frame()[0].sprite.sliced);
}

TEST_F(UiDrawing, ARotatedWidgetKeepsItsRectangleAndPivotAndTurns) {
    Image* needle = Box("Needle", nullptr, {0, 0}, {100, 20});
    RectTransform* rt = RectTransform::Of(needle->gameObject());
    rt->pivot = {0.f, 0.5f};
    rt->anchoredPosition = {360, 640};
    needle->transform()->SetLocalRotation(30.f);
    const auto cmds = Frame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NEAR(cmds[0].sprite.rotation, 30.f, 1e-4f);
    EXPECT_NEAR(cmds[0].sprite.dest.x, 360.f, 1e-3f);
    // The unturned box has its left middle on the pivot (360, 640), so it spans y 630..650 and its
    // top edge gives 1280 - 650; the angle travels apart from the rectangle.
    EXPECT_NEAR(cmds[0].sprite.dest.y, 1280.f - 650.f, 1e-3f);
    EXPECT_NEAR(cmds[0].sprite.dest.width, 100.f, 1e-3f);
    EXPECT_NEAR(cmds[0].sprite.pivot.x, 0.f, 1e-6f);
    EXPECT_NEAR(cmds[0].sprite.pivot.y, 0.5f, 1e-6f);
}

// The backend draws a text as its layout measured it: the lines it broke into at its width and
// the advance its line spacing gives, whatever box it is drawn in.
TEST_F(UiDrawing, ATextCarriesTheLinesAndSpacingItWasMeasuredWith) {
    Text* label = UIFactory::CreateText("Label", canvas->transform(), "aaa bbb ccc\nddd");
    Place(label->gameObject(), {100, 100}, {80, 200});
    label->fontSize = 20.f;
    label->lineSpacing = 1.5f;
    std::vector<TextLine> lines;
    // Measured apart from the widget with the same width, size and spacing, to give the expected
    // lines and height.
    const TextBlock block = MeasureTextBlock(label->text, label->font, 20.f, 80.f, 1.5f, &lines);
    ASSERT_EQ(lines.size(), 3u) << "aaa bbb|ccc|ddd at the estimate's widths";
    EXPECT_FLOAT_EQ(label->preferredHeight(), block.height);

    const DrawText drawn = Frame().at(0).text;
    ASSERT_TRUE(drawn.lines);
    EXPECT_EQ(*drawn.lines, lines);
    EXPECT_FALSE(drawn.wrap) << "broken already";
    EXPECT_FLOAT_EQ(drawn.lineAdvance, block.lineHeight * 1.5f);

    // A pop animation scales the box, not the lines.
    label->transform()->SetLocalScale({1.5f, 1.5f, 1.f});
    const DrawText popped = Frame().at(0).text;
    // 80 * 1.5 = 120, while the lines stay those broken at 80.
    EXPECT_FLOAT_EQ(popped.rect.width, 120.f);
    EXPECT_EQ(popped.lines, drawn.lines) << "the same list, not measured again";

    // Without wrapping only line feeds break; a label of one line needs no list.
    label->enableWordWrapping = false;
    ASSERT_TRUE(Frame().at(0).text.lines);
    // The text holds one line feed, so unwrapped it makes two lines.
    EXPECT_EQ(Frame().at(0).text.lines->size(), 2u);
    label->text = "aaa bbb ccc";
    EXPECT_FALSE(Frame().at(0).text.lines);
}

TEST_F(UiDrawing, TheSystemDrawsIntoTheRenderHubAfterTheWorldOrIntoItsOwnList) {
    Box("Bar", nullptr, {0, 0}, {720, 100})->sprite = "bar";
    auto* ui = e.AddSystem(std::make_unique<UIRenderSystem>());
    e.Step();
    // With no RenderHub in the engine the system keeps its commands in its own list.
    EXPECT_FALSE(ui->usesHub());
    ASSERT_EQ(ui->drawList().commands().size(), 1u);

    Engine::Current();
    auto* hub = e.AddSystem(std::make_unique<RenderHub>());
    hub->SetEnabled(true);
    e.Step();
    EXPECT_TRUE(ui->usesHub());
    EXPECT_TRUE(ui->drawList().commands().empty());
    // Stops here if the list is empty, since calling back() on it would be undefined.
    ASSERT_FALSE(hub->drawList().commands().empty());
    EXPECT_EQ(hub->drawList().commands().back().sprite.sprite, "bar");
}

}  // namespace
}  // namespace uitest
