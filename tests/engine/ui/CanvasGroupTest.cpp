/*
 * Checks how canvas groups shape the alpha of a widget and whether it takes taps. The tests build
 * small widget trees with the fixture's helpers, write a group's alpha and flags, then read the
 * outcome through click counters, CanvasGroup's Effective queries and UIQuery's hit test. The
 * table tests build their tree once and rewrite the group fields for each row, so rows share the
 * widgets and must set the fields they vary.
 */
#include "UiFixture.h"

#include "engine/ui/UIQuery.h"

namespace uitest {
namespace {

class CanvasGroups : public UiFixture {};

// Two views share one spot: home underneath, a popup above it. Whether the popup takes the tap
// depends only on its group's flags; alpha plays no part (a view fading out keeps its taps).
TEST_F(CanvasGroups, APopupTakesTapsOnlyWhileItsGroupBlocksRaycasts) {
    // homeClicks and popupClicks are the counts one tap must produce. {0, 0} means the popup
    // swallowed the tap, while {1, 0} means it fell through to home.
    struct Case {
        const char* name;
        float alpha;
        bool interactable, blocks;
        int homeClicks, popupClicks;
    };
    const Case cases[] = {
        {"hidden view", 0.f, false, false, 1, 0},
        {"shown view", 1.f, true, true, 0, 1},
        {"fading out: alpha 0 but still blocking", 0.f, true, true, 0, 1},
        {"shown but not interactable swallows the tap", 1.f, false, true, 0, 0},
        {"visible but not blocking lets the tap through", 1.f, true, false, 1, 0},
    };
    CanvasGroup* home = View("HomeView");
    CanvasGroup* popup = View("Popup");
    int homeClicks = 0, popupClicks = 0;
    ButtonAt("Battle", home->transform(), {300, 300}, {120, 60}, &homeClicks);
    // Both buttons cover x 300 to 420 and y 300 to 360, so the tap at (350, 320) lies inside both
    // and the popup's group decides who gets it.
    ButtonAt("Close", popup->transform(), {300, 300}, {120, 60}, &popupClicks);
    e.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->alpha = c.alpha;
        popup->interactable = c.interactable;
        popup->blocksRaycasts = c.blocks;
        // The buttons add to these counters, so without the reset a row would also count the
        // clicks of the rows before it.
        homeClicks = popupClicks = 0;
        Tap({350, 320});
        EXPECT_EQ(homeClicks, c.homeClicks);
        EXPECT_EQ(popupClicks, c.popupClicks);
    }
}

// The per-frame hooks of a hidden view keep running: hiding never deactivates.
TEST_F(CanvasGroups, HidingThroughTheGroupKeepsTheViewActiveAndUpdating) {
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    CanvasGroup* view = View("GameView");
    auto* counter = view->gameObject()->AddComponent<Counter>();
    view->SetVisible(false);
    e.StepFrames(5);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    // Exactly one update per stepped frame: hiding the view neither skips updates nor adds extra
    // ones.
    EXPECT_EQ(counter->updates, 5);
}

TEST_F(CanvasGroups, NestedGroupsMultiplyAlphaAndAndTheirFlagsUpToOneThatIgnoresItsParents) {
    CanvasGroup* outer = View("Outer");
    CanvasGroup* inner = View("Inner", outer->transform());
    Button* button = ButtonAt("Button", inner->transform(), {100, 100}, {100, 100}, nullptr);
    GameObject* go = button->gameObject();

    // The last three fields are the combined result expected at the button. Alphas 0.5 and 0.4
    // give 0.2; once inner ignores its parents, 0.4 is left and outer's two false flags no longer
    // count. Inner's own flags are not written here and must be on for these results.
    struct Row {
        const char* name;
        float outerAlpha, innerAlpha;
        bool outerInteractable, outerBlocks, ignoreParents;
        float alpha;
        bool interactable, blocks;
    };
    const Row rows[] = {
        {"alphas multiply", 0.5f, 0.4f, true, true, false, 0.2f, true, true},
        {"outer not interactable", 1.f, 1.f, false, true, false, 1.f, false, true},
        {"outer not blocking", 1.f, 1.f, true, false, false, 1.f, true, false},
        {"inner ignores the outer group", 0.5f, 0.4f, false, false, true, 0.4f, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        outer->alpha = r.outerAlpha;
        outer->interactable = r.outerInteractable;
        outer->blocksRaycasts = r.outerBlocks;
        inner->alpha = r.innerAlpha;
        inner->ignoreParentGroups = r.ignoreParents;
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), r.alpha);
        EXPECT_EQ(CanvasGroup::EffectiveInteractable(go), r.interactable);
        EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(go), r.blocks);
        EXPECT_EQ(button->IsInteractable(), r.interactable);
        const UIQuery::WidgetState s = UIQuery::StateOf(go);
        EXPECT_FLOAT_EQ(s.alpha, r.alpha);
        EXPECT_EQ(s.blocksRaycasts, r.blocks);
        // (150, 150) is inside the button, which spans 100 to 200 both ways. Interactability plays
        // no part: in the row that turns it off, the button is still the widget hit.
        EXPECT_EQ(UIQuery::TopMostHit({150, 150}) == go, r.blocks);
    }
}

TEST_F(CanvasGroups, ADisabledGroupCountsForNothing) {
    CanvasGroup* view = View("View");
    Image* box = Box("Box", view->transform(), {0, 0}, {100, 100});
    // The view is hidden before its group is disabled, so full alpha and a hit on the box show
    // that the group was skipped, not that it was visible anyway.
    view->SetVisible(false);
    view->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(box->gameObject()), 1.f);
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), box->gameObject());
}

// A panel that is a layer of its own (overlay, override sorting) decides its taps itself, even
// under a hidden view; its alpha still comes through the groups above.
TEST_F(CanvasGroups, ALayerThatOverridesSortingIsNotBlockedByGroupsAboveIt) {
    CanvasGroup* hidden = View("HiddenView");
    hidden->alpha = 0.5f;
    hidden->blocksRaycasts = false;
    GameObject* panel = UIFactory::CreateObject("Panel", hidden->transform());
    RectTransform::Of(panel)->Stretch();
    auto* layer = panel->AddComponent<Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 300;
    panel->AddComponent<GraphicRaycaster>();
    Image* box = Box("Box", panel->transform(), {0, 0}, {100, 100});
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), box->gameObject());
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(box->gameObject()), 0.5f);

    // A group on the layer's own object still counts: the override frees the layer from groups
    // above it, not from this one. Nothing else takes a tap at (50, 50), so the result is null.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UIQuery::TopMostHit({50, 50}), nullptr);
}

}  // namespace
}  // namespace uitest
