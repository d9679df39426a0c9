/*
 * Checks a toggle and a slider through both routes that change them: pointer events and calls from
 * code. Each fixture records the notified values in heard, so a test can tell a notified change
 * from a silent or repeated one by comparing the whole list. What the user sees is read from the
 * tick's tint alpha and from the fill's anchors or fill amount.
 */
#include "UiFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

class Toggles : public UiFixture {
protected:
    Toggles() {
        Image* box = Box("PrivacyToggle", nullptr, {100, 100}, {60, 60});
        toggle = box->gameObject()->AddComponent<Toggle>();
        tick = Box("Checkmark", box->transform(), {0, 0}, {60, 60});
        toggle->graphic = tick;
        toggle->onValueChanged.AddListener([this](bool v) { heard.push_back(v); });
        e.Step();
    }
    Toggle* toggle = nullptr;
    Image* tick = nullptr;
    std::vector<bool> heard;
};

TEST_F(Toggles, AClickFlipsItAndTellsTheListeners) {
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(tick->tint().a, 0.f);
    Tap({120, 120});
    EXPECT_TRUE(toggle->isOn());
    // The tick fades in by default; 0.2 s is enough for its alpha to reach 1.
    e.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(tick->tint().a, 1.f);
    Tap({120, 120});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(Toggles, SettingFromCodeNotifiesOnlyOnAChangeAndTheSilentFormNever) {
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    // Without a transition the tick's alpha is set in the call itself, so no step is needed before
    // reading it.
    toggle->toggleTransition = Toggle::ToggleTransition::None;
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(tick->tint().a, 1.f);
}

TEST_F(Toggles, ANonInteractableToggleDoesNotFlip) {
    toggle->interactable = false;
    Tap({120, 120});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(heard.empty());
}

class Sliders : public UiFixture {
protected:
    // A track 400 wide at x 100..500 with a fill area and a fill, as a bar is built.
    Sliders() {
        Image* track = Box("Track", nullptr, {100, 200}, {400, 40});
        slider = track->gameObject()->AddComponent<Slider>();
        GameObject* area = UIFactory::CreateObject("FillArea", track->transform());
        RectTransform::Of(area)->Stretch();
        fill = UIFactory::CreateImage("Fill", area->transform());
        slider->fillRect = RectTransform::Of(fill->gameObject());
        slider->fillRect->Stretch();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
        e.Step();
    }
    Slider* slider = nullptr;
    Image* fill = nullptr;
    std::vector<float> heard;
};

TEST_F(Sliders, TheValueIsClampedAndListenersHearOnlyChanges) {
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);
    slider->SetValue(7.f);
    slider->SetValueWithoutNotify(0.5f);
    // The repeated 0.25 is not heard, 7 is clamped to 1 before it is reported, and 0.5 is set
    // silently.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);

    slider->minValue = 10.f;
    slider->maxValue = 20.f;
    slider->wholeNumbers = true;
    slider->SetValue(14.6f);
    // 14.6 rounds to 15, and (15 - 10) / (20 - 10) gives the normalized 0.5.
    EXPECT_FLOAT_EQ(slider->value(), 15.f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(Sliders, TheFillSpansTheValueOrFillsAFilledImage) {
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.3f);
    e.Step();
    const Rect r = slider->fillRect->screenRect();
    EXPECT_FLOAT_EQ(r.XMin(), 100.f);
    // 0.3 of the 400 px track is 120, so the fill ends at 100 + 120.
    EXPECT_FLOAT_EQ(r.XMax(), 220.f);

    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    slider->SetValue(0.8f);
    // A filled image shows the value by its fill amount, so its right anchor goes back to 1;
    // otherwise the value would shrink it twice.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.f);
}

// A process that draws nothing turns the colour transitions off; a slider's own frame hook
// still follows a field changed without a call.
TEST_F(Sliders, WithoutColourTransitionsTheFillStillFollowsEveryFrame) {
    // The switch is static and so outlives the test; the destructor turns it back on at the end of
    // the scope.
    struct Transitions {
        Transitions() { Selectable::ShowTransitions(false); }
        ~Transitions() { Selectable::ShowTransitions(true); }
    } off;
    slider->SetValue(0.5f);
    e.Step();
    // Changed as a plain field, with the value still 0.5: 0.5 / 2 puts the anchor at 0.25 after
    // the next step.
    slider->maxValue = 2.f;
    e.Step();
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
}

TEST_F(Sliders, PressingAndDraggingAlongTheTrackSetsTheValue) {
    Press({200, 220});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // A drag follows the pointer at once (no threshold) and is clamped at the ends.
    MoveTo({403, 220});
    // (403 - 100) / 400 = 0.7575.
    EXPECT_NEAR(slider->value(), 0.7575f, 1e-4f);
    MoveTo({900, 220});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    Release({900, 220});
    // The pointer is up, so x 300, which would give 0.5, changes nothing.
    MoveTo({300, 220});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);

    slider->interactable = false;
    Tap({200, 220});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

}  // namespace
}  // namespace uitest
