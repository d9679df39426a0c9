#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIQuery.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

// A list as the upgrade board has it: a 400 px high viewport at y 200..600 with its pivot at
// the top, a content anchored to the top that grows with ten 100 px rows, each with a button.
class Scrolling : public UiFixture {
protected:
    Scrolling() {
        Image* bg = Box("List", nullptr, {100, 200}, {400, 400});
        scroll = bg->gameObject()->AddComponent<ScrollRect>();
        GameObject* vp = UIFactory::CreateObject("Viewport", bg->transform());
        viewport = RectTransform::Of(vp);
        viewport->Stretch();
        viewport->pivot = {0.5f, 1.f};
        GameObject* c = UIFactory::CreateObject("Content", vp->transform());
        content = RectTransform::Of(c);
        content->anchorMin = {0.f, 1.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.5f, 1.f};
        content->sizeDelta = {0.f, 0.f};
        auto* group = c->AddComponent<VerticalLayoutGroup>();
        group->childControlHeight = false;
        group->childForceExpandHeight = false;
        c->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            Button* b = UIFactory::CreateButton("Row" + std::to_string(i), c->transform());
            RectTransform::Of(b->gameObject())->sizeDelta = {400, 100};
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->content = content;
        scroll->viewport = viewport;
        e.Step();
    }
    float offset() { return content->anchoredPosition.y; }  // how far the content is scrolled up
    void Drag(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo({from.x, (from.y + to.y) / 2});
        MoveTo(to);
        Release(to);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(Scrolling, DraggingMovesTheContentWithThePointerWithinItsBounds) {
    EXPECT_FLOAT_EQ(content->size().y, 1000.f);
    EXPECT_FLOAT_EQ(offset(), 0.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    Drag({300, 300}, {300, 550});
    EXPECT_FLOAT_EQ(offset(), 250.f);
    Drag({300, 210}, {300, 590});
    EXPECT_FLOAT_EQ(offset(), 600.f);  // the bottom row rests on the viewport's bottom
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
    Drag({300, 590}, {300, 210});
    Drag({300, 590}, {300, 210});
    EXPECT_FLOAT_EQ(offset(), 0.f);
}

// The wheel scrolls the list under the pointer as a drag would, within the content's bounds; not
// a list the pointer is not over, nor while something above the game holds the input.
TEST_F(Scrolling, TheMouseWheelScrollsTheListUnderThePointer) {
    auto wheel = [this](Vector2 at, float notches) {
        MoveTo(at);
        Input::QueueScroll({0.f, notches});
        e.Step();
    };
    wheel({300, 400}, -2.f);  // towards the player: what is below comes up
    EXPECT_FLOAT_EQ(offset(), 2 * scroll->scrollSensitivity);
    wheel({300, 250}, 1.f);  // over a row: the row passes it on to the list
    EXPECT_FLOAT_EQ(offset(), scroll->scrollSensitivity);
    wheel({300, 400}, -100.f);
    EXPECT_FLOAT_EQ(offset(), 600.f);
    wheel({600, 900}, 3.f);  // beside the list
    EXPECT_FLOAT_EQ(offset(), 600.f);
    Input::Capture("a dialog");
    wheel({300, 400}, 3.f);
    Input::ReleaseCapture();
    EXPECT_FLOAT_EQ(offset(), 600.f);
    wheel({300, 400}, 100.f);
    EXPECT_FLOAT_EQ(offset(), 0.f);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(Scrolling, ContentMovedByCodeIsClampedAndResetsToTheTop) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(offset(), 300.f);
    // "Back to the top": the content's local y set to 0 (the viewport's pivot is its top edge).
    content->transform()->SetLocalPosition({content->transform()->localPosition().x, 0.f, 0.f});
    e.Step();
    EXPECT_FLOAT_EQ(offset(), 0.f);
    content->anchoredPosition.y = 5000.f;
    e.Step();
    EXPECT_FLOAT_EQ(offset(), 600.f);
    // Fewer rows than fit: the content stays at the top whatever it is told.
    for (int i = 3; i < 10; ++i) content->transform()->GetChild(3)->gameObject()->SetActive(false), content->transform()->GetChild(3)->SetAsLastSibling();
    e.Step();
    EXPECT_FLOAT_EQ(content->size().y, 300.f);
    EXPECT_FLOAT_EQ(offset(), 0.f);
}

TEST_F(Scrolling, ATapClicksARowButADragDoesNot) {
    Tap({300, 550});
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    Drag({300, 450}, {300, 550});
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(offset(), 100.f);
    // A move below the drag threshold still clicks.
    Press({300, 550});
    MoveTo({304, 553});
    Release({304, 553});
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
}

TEST_F(Scrolling, RowsOutsideTheViewportAreClippedInDrawingAndTaps) {
    EXPECT_NE(viewport->gameObject()->GetComponent<RectMask2D>(), nullptr);
    // Row 5 lies below the viewport (y 100..200 on screen), over the empty canvas.
    EXPECT_EQ(UIQuery::TopMostHit({300, 150}), nullptr);
    EXPECT_EQ(UIQuery::TopMostHit({300, 550})->name, "Row0");

    DrawList list;
    AppendUI(list);
    int sprites = 0, pushes = 0;
    Rect clip;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::ClipPush) ++pushes, clip = c.clip;
        if (c.kind == DrawCommand::Kind::Sprite) ++sprites;
    }
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(clip, Rect(100, 1280 - 600, 400, 400));  // draw-list space: origin top-left
    EXPECT_EQ(sprites, 1 + 4);                         // the list's background and rows 0..3
    EXPECT_EQ(list.commands().back().kind, DrawCommand::Kind::ClipPop);
}

}  // namespace
}  // namespace uitest
