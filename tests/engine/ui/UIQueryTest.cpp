/*
 * Checks the queries that tell whether a tap would reach a widget, why not, and what state, text
 * and path it has. They are asked straight after the tree is built or changed, with no engine step
 * between. The fixture nests a label in a button in a full-screen view with a canvas group, so
 * that group settings and a covering child both come into play.
 */
#include "UiFixture.h"

#include "engine/ui/UIQuery.h"

namespace uitest {
namespace {

class TapChecks : public UiFixture {
protected:
    TapChecks() {
        view = View("StoreView");
        button = ButtonAt("FreeGems", view->transform(), {200, 200}, {100, 100}, nullptr);
        label = UIFactory::CreateText("Label", button->transform(), "Free");
        RectTransform::Of(label->gameObject())->Stretch();
    }
    CanvasGroup* view = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
};

TEST_F(TapChecks, ATapReachesAVisibleInteractableUncoveredElementOrSaysWhyNot) {
    const UIQuery::TapCheck ok = UIQuery::CheckTap(button->gameObject());
    EXPECT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.pointerPoint, Vector2(250, 250));
    // The middle of the box is 200 + 100 / 2 = 250 on both axes; draw space counts y down from the
    // top, so y becomes 1280 - 250 = 1030.
    EXPECT_EQ(ok.drawPoint, Vector2(250, 1030));
    EXPECT_TRUE(UIQuery::CheckTap(label->gameObject()).ok());

    struct Case {
        const char* name;
        std::function<void()> set, undo;
        const char* error;
    };
    // Held outside the table because set creates the cover and undo, a separate lambda, must find
    // it again.
    Image* cover = nullptr;
    const Case cases[] = {
        {"inactive", [&] { button->gameObject()->SetActive(false); }, [&] { button->gameObject()->SetActive(true); },
         "is not active"},
        {"hidden", [&] { view->SetVisible(false); }, [&] { view->SetVisible(true); }, "is hidden (alpha 0)"},
        {"not blocking", [&] { view->blocksRaycasts = false; }, [&] { view->blocksRaycasts = true; },
         "does not take taps"},
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; },
         "is not interactable"},
        {"covered", [&] { cover = Box("Cover", nullptr, {0, 0}, {720, 1280}); },
         [&] { cover->gameObject()->SetActive(false); }, "is covered by Canvas/Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const UIQuery::TapCheck check = UIQuery::CheckTap(button->gameObject());
        EXPECT_NE(check.error.find(c.error), std::string::npos) << check.error;
        // Each obstacle is undone and the tap checked again, so that one case cannot cause the
        // next one's error.
        c.undo();
        EXPECT_TRUE(UIQuery::CheckTap(button->gameObject()).ok());
    }
    EXPECT_EQ(UIQuery::CheckTap(CreateGameObject("Plain")).error, "is not a UI element (it has no RectTransform)");
}

TEST_F(TapChecks, StateOfReportsTheEffectiveGroupValuesAndTheWidgetsOwnSwitch) {
    view->alpha = 0.25f;
    button->interactable = false;
    const UIQuery::WidgetState s = UIQuery::StateOf(button->gameObject());
    EXPECT_TRUE(s.active);
    // Visible stays true since the alpha, though lowered by the group, is above 0.
    EXPECT_TRUE(s.visible);
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
    EXPECT_TRUE(UIQuery::StateOf(view->gameObject()).interactable);
    EXPECT_EQ(UIQuery::TextOf(label->gameObject())->text, "Free");
    EXPECT_EQ(UIQuery::PathOf(label->gameObject()), "Canvas/StoreView/FreeGems/Label");
}

}  // namespace
}  // namespace uitest
