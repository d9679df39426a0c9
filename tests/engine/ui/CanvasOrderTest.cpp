/*
 * Pins down which widget is on top, and so takes a tap, when canvases and siblings overlap. Layers
 * are compared by render mode, then sorting layer, then order, then place in the hierarchy; a
 * nested canvas competes with its own order once it overrides sorting. Many tests stack widgets
 * over one point and change one property between hit tests, so the widget reported shows which
 * rule won. Several query right after a change without stepping a frame, so they rely on the hit
 * test seeing current state.
 */
#include "UiFixture.h"

#include <stdexcept>

#include "engine/ui/UIQuery.h"

namespace uitest {
namespace {

class CanvasOrder : public UiFixture {
protected:
    // A root canvas with one full-screen image, named after the canvas.
    Canvas* Layer(const std::string& name, int order, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        Canvas* c = UIFactory::CreateCanvas(name, order);
        c->renderMode = mode;
        // The image has the full 720 x 1280 screen size, so the centre point that Top() probes
        // lies in each overlay layer and the name returned is the winner's.
        Box(name + "Img", c->transform(), {0, 0}, {720, 1280});
        return c;
    }
    // Gives the name of the object hit at the screen centre, or "none" when nothing takes the tap,
    // so callers can compare strings without a null check.
    std::string Top() {
        GameObject* hit = UIQuery::TopMostHit({360, 640});
        return hit ? hit->name : "none";
    }
};

TEST_F(CanvasOrder, TheTopLayerIsChosenByModeThenSortingLayerThenOrderThenHierarchy) {
    // Mode and sorting layer vary for A alone; B stays an overlay in its initial layer. A is
    // created first, so at equal order B wins by hierarchy. In the last row A wins with order -10
    // against 50, because the sorting layer is compared before the order.
    struct Case {
        const char* name;
        int orderA, orderB;
        RenderMode modeA;
        const char* layerA;
        const char* top;
    };
    const Case cases[] = {
        {"higher order on top", 5, 0, RenderMode::ScreenSpaceOverlay, "Default", "AImg"},
        {"equal order: later in the hierarchy on top", 0, 0, RenderMode::ScreenSpaceOverlay, "Default", "BImg"},
        {"overlay above a camera layer of any order", 1000, 0, RenderMode::ScreenSpaceCamera, "Default", "BImg"},
        {"overlay above a world layer", 1000, 0, RenderMode::WorldSpace, "Default", "BImg"},
        {"a later sorting layer beats a higher order", -10, 50, RenderMode::ScreenSpaceOverlay, "UI", "AImg"},
    };
    Canvas* a = Layer("A", 0);
    Canvas* b = Layer("B", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->sortingOrder = c.orderA;
        b->sortingOrder = c.orderB;
        a->renderMode = c.modeA;
        a->SetSortingLayerName(c.layerA);
        // The world canvas is given the screen's size so that it still covers the probed point;
        // otherwise B could win just because A was missed, not because overlays come first.
        if (c.modeA == RenderMode::WorldSpace) {
            RectTransform* rt = RectTransform::Of(a->gameObject());
            rt->Place({0.5f, 0.5f}, {360, 640}, {720, 1280});
        }
        EXPECT_EQ(Top(), c.top);
    }
}

// Objects kept across scene loads come after the active scene's in hierarchy order.
TEST_F(CanvasOrder, AtEqualOrderALayerKeptAcrossLoadsIsAboveTheScenesLayers) {
    Canvas* kept = Layer("Kept", 0);
    Layer("Scene", 0);
    // Kept was created first, so Scene covers it until the move puts Kept after the scene's
    // objects.
    EXPECT_EQ(Top(), "SceneImg");
    DontDestroyOnLoad(kept->gameObject());
    EXPECT_EQ(Top(), "KeptImg");
}

TEST_F(CanvasOrder, AnUnknownSortingLayerIsRefusedAndTheOldOneKept) {
    canvas->SetSortingLayerName("UI");
    try {
        canvas->SetSortingLayerName("Popups");
        // FAIL leaves the test at once, so if the call doesn't throw, the check below that the old
        // layer was kept is not reached.
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& ex) {
        EXPECT_NE(std::string(ex.what()).find("Popups"), std::string::npos);
    }
    EXPECT_EQ(canvas->sortingLayerName(), "UI");
}

// Nesting: a canvas inside another draws with it (so a higher root layer covers it) unless it
// overrides sorting; then its own order counts against every layer.
TEST_F(CanvasOrder, ANestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    GameObject* panel = UIFactory::CreateObject("Panel", canvas->transform());
    RectTransform::Of(panel)->Stretch();
    auto* nested = panel->AddComponent<Canvas>();
    panel->AddComponent<GraphicRaycaster>();
    Box("PanelImg", panel->transform(), {0, 0}, {720, 1280});
    Layer("Hud", 100);

    // Order 300 has no effect yet: without the override the panel draws at its parent's place,
    // under Hud's 100. With it, 300 beats 100, and 50 then loses again, so overriding alone
    // doesn't put a canvas on top.
    nested->sortingOrder = 300;
    EXPECT_EQ(Top(), "HudImg");
    nested->overrideSorting = true;
    EXPECT_EQ(Top(), "PanelImg");
    nested->sortingOrder = 50;
    EXPECT_EQ(Top(), "HudImg");
}

TEST_F(CanvasOrder, ALayerTakesTapsOnlyThroughItsOwnHitTester) {
    GameObject* panel = UIFactory::CreateObject("Panel", canvas->transform());
    RectTransform::Of(panel)->Stretch();
    panel->AddComponent<Canvas>();
    Image* inner = Box("Inner", panel->transform(), {0, 0}, {100, 100});
    Image* outer = Box("Outer", canvas->transform(), {0, 0}, {100, 100});
    // Outer was added after the panel and would lie above it. Moving it first puts Inner on top,
    // so a hit on Outer means Inner's canvas was passed over, not that Outer covered it.
    outer->transform()->SetAsFirstSibling();

    // The nested canvas has no hit tester: its image takes no taps, the parent's image does.
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), outer->gameObject());
    auto* tester = panel->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), inner->gameObject());
    tester->SetEnabled(false);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), outer->gameObject());
    // The nested tester is still off, so with the parent's off too neither image can be hit.
    canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), nullptr);
}

TEST_F(CanvasOrder, ADisabledCanvasHidesAndBlocksNothing) {
    Image* under = Box("Under", nullptr, {0, 0}, {100, 100});
    Canvas* top = UIFactory::CreateCanvas("Top", 10);
    Box("Over", top->transform(), {0, 0}, {100, 100});
    EXPECT_EQ(UIQuery::TopMostHit({50, 50})->name, "Over");
    // Disabling the canvas component is enough to take its widgets out of the hit test; the object
    // and its image are not touched.
    top->SetEnabled(false);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), under->gameObject());
}

TEST_F(CanvasOrder, WithinACanvasLaterSiblingsAreOnTopAndLastSiblingMovesToTheTop) {
    Image* a = Box("A", nullptr, {0, 0}, {100, 100});
    Image* b = Box("B", nullptr, {0, 0}, {100, 100});
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), b->gameObject());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), a->gameObject());
}

TEST_F(CanvasOrder, RaycastAllListsEveryWidgetTakingTapsAtThePointTopMostFirst) {
    Canvas* popup = UIFactory::CreateCanvas("Popup", 10);
    Image* back = Box("Back", nullptr, {0, 0}, {400, 400});
    Image* label = Box("Label", back->transform(), {0, 0}, {100, 100});
    Image* deco = Box("Deco", back->transform(), {0, 0}, {100, 100});
    // Deco is a later sibling than Label and so lies above it, but with raycastTarget off it must
    // be left out. At (60, 60) that leaves Over (50 to 150), Label (0 to 100) and Back (0 to 400).
    deco->raycastTarget = false;
    Image* over = Box("Over", popup->transform(), {50, 50}, {100, 100});
    Box("Elsewhere", nullptr, {500, 500}, {100, 100});
    e.Step();

    std::vector<RaycastResult> hits;
    events->RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, over->gameObject());
    EXPECT_EQ(hits[0].sortingOrder, 10);
    EXPECT_EQ(hits[1].gameObject, label->gameObject());
    EXPECT_EQ(hits[2].gameObject, back->gameObject());
    // Depth falls along the list, from one canvas to the next as well as from child to parent.
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_GT(hits[1].depth, hits[2].depth);

    // The vector still holds three hits, so an empty result also shows that RaycastAll replaces
    // old contents instead of adding to them.
    events->RaycastAll({700, 1200}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(CanvasOrder, IsPointerOverGameObjectFollowsThePointer) {
    Box("Bar", nullptr, {0, 1180}, {720, 100});
    // y grows upward, so the bar fills the top of the screen from 1180 to 1280: 1200 is on it, 600
    // is below it.
    MoveTo({360, 1200});
    EXPECT_TRUE(events->IsPointerOverGameObject());
    MoveTo({360, 600});
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(CanvasOrder, InactiveAndDisabledWidgetsTakeNoTaps) {
    Image* under = Box("Under", nullptr, {0, 0}, {100, 100});
    Image* over = Box("Over", nullptr, {0, 0}, {100, 100});
    over->gameObject()->SetActive(false);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), under->gameObject());
    // Switched back on first, so that the second check depends on the disabled image and not on
    // the inactive object.
    over->gameObject()->SetActive(true);
    over->SetEnabled(false);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), under->gameObject());
}

}  // namespace
}  // namespace uitest
