#include <functional>

#include "UiFixture.h"

#include "engine/ui/UIPass.h"

namespace uitest {
namespace {

// A box that moves a little in every frame, as an animation of a view does.
struct Drifter : Component {
    void Update() override {
        RectTransform* rt = RectTransform::Of(gameObject());
        rt->anchoredPosition.x += 1.f;
    }
};

class PointerCast : public UiFixture {
public:
    PointerCast() {
        button = ButtonAt("Buy", nullptr, {100, 100}, {200, 80}, nullptr);
        cover = Box("Cover", nullptr, {50, 50}, {300, 200});
        e.Step();
    }
    GameObject* hovered() const { return events->pointer().pointerEnter.get(); }
    using UiFixture::e;
    using UiFixture::MoveTo;

    Button* button = nullptr;
    Image* cover = nullptr;
    const Vector2 on{150, 120};
};

// One world of its own for each case of a table.
struct World : PointerCast {
    void TestBody() override {}
};

TEST_F(PointerCast, APointerAtRestOverAUIAtRestIsCastOnce) {
    MoveTo(on);
    ASSERT_EQ(hovered(), cover->gameObject());
    const uint64_t casts = events->castCount();
    const uint64_t walks = UIFrame::Shared().walkCount();
    e.StepFrames(30);
    EXPECT_EQ(events->castCount(), casts);
    EXPECT_EQ(UIFrame::Shared().walkCount(), walks);
    EXPECT_EQ(hovered(), cover->gameObject());
}

// The pointer rests on the button; then the UI changes under it, by every kind of change there
// is. The hover follows by the end of the next frame (a change made between frames by a field
// write is found by the frame's upkeep, and the cast after it sees it).
TEST(PointerCastChanges, TheHoverFollowsTheUIChangingUnderARestingPointer) {
    struct Case {
        const char* what;
        std::function<void(PointerCast&)> before;  // the cover as it starts, away from the pointer
        std::function<void(PointerCast&)> change;
        bool coverHovered;  // else nothing is
    };
    const Case cases[] = {
        {"a cover switched on", [](PointerCast& t) { t.cover->gameObject()->SetActive(false); },
         [](PointerCast& t) { t.cover->gameObject()->SetActive(true); }, true},
        {"a cover's group starts taking taps",
         [](PointerCast& t) { t.cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [](PointerCast& t) { t.cover->gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true; }, true},
        {"a cover slid in by its anchored position",
         [](PointerCast& t) { RectTransform::Of(t.cover->gameObject())->anchoredPosition = {400, 900}; },
         [](PointerCast& t) { RectTransform::Of(t.cover->gameObject())->anchoredPosition = {50, 50}; }, true},
        {"a cover grown from nothing by its transform",
         [](PointerCast& t) { t.cover->transform()->SetLocalScale({0.f, 0.f, 1.f}); },
         [](PointerCast& t) { t.cover->transform()->SetLocalScale({1.f, 1.f, 1.f}); }, true},
        {"a cover's image becoming a raycast target", [](PointerCast& t) { t.cover->raycastTarget = false; },
         [](PointerCast& t) { t.cover->raycastTarget = true; }, true},
        {"the button moved away from under the pointer",
         [](PointerCast& t) { t.cover->gameObject()->SetActive(false); },
         [](PointerCast& t) { t.button->transform()->SetLocalPosition({600.f, 900.f, 0.f}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World t;
        c.before(t);
        t.e.Step();
        t.MoveTo(t.on);
        ASSERT_EQ(t.hovered(), t.button->gameObject());
        ASSERT_EQ(t.button->currentSelectionState(), SelectionState::Highlighted);
        c.change(t);
        t.e.StepFrames(2);
        EXPECT_EQ(t.hovered(), c.coverHovered ? t.cover->gameObject() : nullptr);
        EXPECT_EQ(t.button->currentSelectionState(), SelectionState::Normal);
    }
}

TEST_F(PointerCast, AnimationsOfAHiddenViewDoNotCastTheRestingPointerAgain) {
    CanvasGroup* hidden = View("Hidden");
    hidden->SetVisible(false);
    Box("Moving", hidden->transform(), {0, 0}, {720, 1280})->gameObject()->AddComponent<Drifter>();
    e.Step();
    MoveTo(on);
    const uint64_t casts = events->castCount();
    e.StepFrames(30);
    EXPECT_EQ(events->castCount(), casts);
    // Shown, it covers the pointer.
    hidden->SetVisible(true);
    e.StepFrames(2);
    EXPECT_EQ(hovered()->name, "Moving");
}

// The upkeep compares what it kept with the objects as they are; what it finds changed is brought
// in step with everything that sits in it.
TEST_F(PointerCast, FieldsWrittenByCodeReachTheTransformsBelowThemAtTheEndOfTheFrame) {
    // A panel, an area that fills it, a dot pinned to the area's top-right corner.
    Image* panel = Box("Panel", nullptr, {0, 0}, {400, 300});
    GameObject* area = UIFactory::CreateObject("Area", panel->transform());
    RectTransform::Of(area)->Stretch();
    Image* dot = Box("Dot", area->transform(), {0, 0}, {10, 10});
    RectTransform::Of(dot->gameObject())->Place({1.f, 1.f}, {0.f, 0.f}, {10, 10});
    Image* late = Box("Late", panel->transform(), {0, 0}, {10, 10});
    late->gameObject()->SetActive(false);
    e.Step();
    EXPECT_EQ(RectTransform::Of(dot->gameObject())->screenRect(), Rect(390, 290, 10, 10));

    RectTransform::Of(panel->gameObject())->sizeDelta = {500, 400};
    e.Step();
    // Read without a geometry query, which would bring them in step itself.
    EXPECT_EQ(area->transform()->localPosition(), Vector3(250.f, 200.f, 0.f));
    EXPECT_EQ(dot->transform()->localPosition(), Vector3(250.f, 200.f, 0.f));
    late->gameObject()->SetActive(true);
    RectTransform::Of(late->gameObject())->anchoredPosition = {7, 9};
    e.Step();
    EXPECT_EQ(late->transform()->localPosition(), Vector3(7.f, 9.f, 0.f));
    // An object made below the canvas after the upkeep last looked.
    Image* made = Box("Made", area->transform(), {0, 0}, {10, 10});
    RectTransform::Of(made->gameObject())->anchoredPosition = {1, 2};
    e.Step();
    EXPECT_EQ(made->transform()->localPosition(), Vector3(-249.f, -198.f, 0.f));
}

}  // namespace
}  // namespace uitest
