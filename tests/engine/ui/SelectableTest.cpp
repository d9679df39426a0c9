/*
 * Drives a button with queued pointer events and checks its tint, selection and click count, then
 * tests UIEvent listeners without a pointer. Press, MoveTo and Release each queue one event and
 * step the engine once, so state and tint can be read right after them. A state or colour block
 * changed in code shows in the tint after the next step. The listener tests invoke an event
 * directly and count the calls.
 */
#include "UiFixture.h"

#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/ui/EventData.h"

namespace uitest {
namespace {

// Distinct state colours so the tint tells the state.
ColorBlock Distinct(float fade) {
    ColorBlock b;
    b.normalColor = Color(1.f, 1.f, 1.f, 1.f);
    b.highlightedColor = Color(0.9f, 0.9f, 0.f, 1.f);
    b.pressedColor = Color(0.5f, 0.f, 0.f, 1.f);
    b.selectedColor = Color(0.f, 0.5f, 0.f, 1.f);
    b.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    b.fadeDuration = fade;
    return b;
}

void ExpectColor(Color actual, Color expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class Buttons : public UiFixture {
protected:
    Buttons() {
        button = ButtonAt("Buy", nullptr, {100, 100}, {200, 80}, &clicks);
        // With a fade of 0 the tint reaches the state's colour within the step that changes the
        // state, so tests can compare it straight after a Press or MoveTo.
        button->colors = Distinct(0.f);
        e.Step();
    }
    Color tint() const { return button->targetGraphic->tint(); }
    int clicks = 0;
    Button* button = nullptr;
    const Vector2 on{150, 120}, off{600, 900};
};

TEST_F(Buttons, TheTintFollowsTheSelectionState) {
    const ColorBlock& c = button->colors;
    ExpectColor(tint(), c.normalColor);
    MoveTo(on);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    ExpectColor(tint(), c.highlightedColor);
    Press(on);
    ExpectColor(tint(), c.pressedColor);
    Release(on);
    // A pressed selectable stays selected after the release, whether the pointer stays or not.
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());
    ExpectColor(tint(), c.selectedColor);
    MoveTo(off);
    ExpectColor(tint(), c.selectedColor);
    // Pressing elsewhere clears the selection.
    Tap(off);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    ExpectColor(tint(), c.normalColor);

    button->interactable = false;
    e.Step();
    ExpectColor(tint(), c.disabledColor);
    button->interactable = true;
    // The button's own switch is on again here, so the Disabled state below can come only from the
    // group of its new parent.
    button->transform()->SetParent(View("Locked")->transform());
    button->transform()->parent()->gameObject()->GetComponent<CanvasGroup>()->interactable = false;
    e.Step();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    ExpectColor(tint(), c.disabledColor);
}

TEST_F(Buttons, TheMultiplierScalesTheStateColour) {
    ColorBlock b = Distinct(0.f);
    b.pressedColor = Color(0.4f, 0.2f, 0.1f, 0.5f);
    b.colorMultiplier = 2.f;
    button->colors = b;
    Press(on);
    // Each channel is doubled, alpha included: 0.4, 0.2, 0.1, 0.5 become 0.8, 0.4, 0.2, 1.
    ExpectColor(tint(), Color(0.8f, 0.4f, 0.2f, 1.f));
    // The tint multiplies the widget's own colour in the frame.
    button->targetGraphic->color = Color(0.5f, 0.5f, 0.5f, 1.f);
    ExpectColor(button->targetGraphic->drawColor(1.f), Color(0.4f, 0.2f, 0.1f, 1.f));
}

// Fades run on the real clock, so a paused game (time scale 0) still fades.
TEST_F(Buttons, AStateChangeFadesOverTheFadeDurationInRealTime) {
    button->colors = Distinct(0.5f);
    e.Step();
    Time::SetTimeScale(0.f);
    const Color from = button->colors.normalColor, to = button->colors.disabledColor;
    button->interactable = false;
    // This step notices the change and starts the fade; the next 0.25 s are half of its 0.5 s. The
    // wide tolerance allows for frames that do not land exactly on the midpoint.
    e.Step();
    e.StepSeconds(0.25);
    ExpectColor(tint(), Color::Lerp(from, to, 0.5f), 0.05f);
    // 0.25 + 0.3 s is past the 0.5 s fade, so the tint must equal the end colour within the normal
    // tolerance.
    e.StepSeconds(0.3);
    ExpectColor(tint(), to);

    // A new colour block (an upgrade row turning unaffordable) fades too.
    ColorBlock grey = button->colors;
    grey.disabledColor = Color(0.f, 0.f, 1.f, 1.f);
    button->colors = grey;
    e.Step();
    EXPECT_TRUE(button->targetGraphic->fading());
    e.StepSeconds(0.6);
    ExpectColor(tint(), grey.disabledColor);
}

TEST_F(Buttons, AClickNeedsPressAndReleaseOnTheSameButton) {
    int otherClicks = 0;
    // Other covers x 400..600, so (450, 120) is on it and clear of the first button, which ends at
    // x 300.
    ButtonAt("Other", nullptr, {400, 100}, {200, 80}, &otherClicks);
    e.Step();
    Tap(on);
    EXPECT_EQ(clicks, 1);
    Press(on);
    Release({450, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    Press({450, 120});
    MoveTo(on);
    Release(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // Held over several frames, released in place: a click.
    Press(on);
    e.StepFrames(3);
    Release(on);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, ANonInteractableButtonSwallowsTheTapWithoutClicking) {
    int underClicks = 0;
    Button* under = ButtonAt("Under", nullptr, {100, 100}, {200, 80}, &underClicks);
    // Under has the same rectangle and was created later, so it is moved behind the fixture's
    // button; a tap that fell through would show in underClicks.
    under->transform()->SetAsFirstSibling();
    button->interactable = false;
    e.Step();
    Tap(on);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underClicks, 0);
}

TEST_F(Buttons, AClickReachesTheButtonThroughItsLabelAndEveryClickHandlerOnItsObject) {
    struct PointerRoute : Component, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    auto* route = button->gameObject()->AddComponent<PointerRoute>();
    // The label is stretched over the whole button, so the click has to get from this child to the
    // handlers on its parent.
    Text* label = UIFactory::CreateText("Label", button->transform(), "Buy");
    RectTransform::Of(label->gameObject())->Stretch();
    e.Step();
    Tap(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(route->clicks, 1);
}

TEST_F(Buttons, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // Drops the fixture's counting listener too, so the count of 1 at the end comes from the
    // second tap alone.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    Tap(on);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener failed"));
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { ++clicks; });
    Tap(on);
    EXPECT_EQ(clicks, 1);
}

// ---- listeners ----

struct Panel : Component {
    int opened = 0;
    void Open() { ++opened; }
};

TEST(UIEventListeners, TokensRemoveOneListenerAndRemoveAllClearsThem) {
    UIEvent<int> ev;
    std::vector<std::string> calls;
    const auto a = ev.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const auto b = ev.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_NE(a, b);
    ev.Invoke(1);
    EXPECT_TRUE(ev.RemoveListener(a));
    EXPECT_FALSE(ev.RemoveListener(a));
    ev.Invoke(2);
    ev.RemoveAllListeners();
    ev.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.listenerCount(), 0);
}

TEST(UIEventListeners, AMethodRemovedAndAddedAgainIsBoundOnce) {
    Engine e;
    GameObject* go = CreateGameObject("Panel");
    auto* view = go->AddComponent<Panel>();
    auto* other = go->AddComponent<Panel>();
    UIEvent<> ev;
    for (int i = 0; i < 3; ++i) {
        // Removing first makes the binding repeatable: the first pass finds nothing to remove,
        // later ones take out the earlier binding, and one Invoke then calls Open once, not three
        // times.
        ev.RemoveListener(view, &Panel::Open);
        ev.AddListener(view, &Panel::Open);
    }
    ev.AddListener(other, &Panel::Open);
    ev.Invoke();
    EXPECT_EQ(view->opened, 1);
    EXPECT_EQ(other->opened, 1);
    // Removal by target and method returns how many listeners went; view's binding of the same
    // method stays, as its second call shows.
    EXPECT_EQ(ev.RemoveListener(other, &Panel::Open), 1);
    ev.Invoke();
    EXPECT_EQ(view->opened, 2);
    EXPECT_EQ(other->opened, 1);
}

TEST(UIEventListeners, ListenersChangedDuringAnInvokeTakeEffectNextTimeAndDestroyedTargetsAreSkipped) {
    Engine e;
    GameObject* go = CreateGameObject("Panel");
    auto* view = go->AddComponent<Panel>();
    UIEvent<> ev;
    int late = 0;
    // Declared before the listener so that the lambda can capture it by reference; it gets its
    // value before the first Invoke runs the lambda.
    UIEvent<>::ListenerId self = 0;
    self = ev.AddListener([&] {
        ev.AddListener([&] { ++late; });
        ev.RemoveListener(self);
    });
    ev.AddListener(view, &Panel::Open);
    ev.Invoke();
    // The listener added in mid-call waits for the next Invoke. The one that added it has removed
    // itself by then, so the second Invoke runs the late listener once and adds no other.
    EXPECT_EQ(late, 0);
    EXPECT_EQ(view->opened, 1);
    DestroyImmediate(go);
    ev.Invoke();  // the view is gone: no call, no crash
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace uitest
