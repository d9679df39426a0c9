/*
 * Animates a counter's figure towards its new amount and floats the change beside it. Show and
 * Announce only set targets and start two independent timers; Update advances both on unscaled
 * time and disables the component once both have run out. Whatever starts a timer must therefore
 * enable the component again.
 */
#include "game/ui/widgets/CountUp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

namespace {

constexpr engine::Color kGain = engine::Color::FromHexRGB(0x8dff6a);
constexpr engine::Color kLoss = engine::Color::FromHexRGB(0xff7a7a);

// Fast at first, settling on the amount.
float EaseOut(float t) { return 1.f - (1.f - t) * (1.f - t); }

}  // namespace

// The count sits on the figure's parent, where AddCountUp puts it, so moving the figure to another
// parent breaks this lookup.
CountUp* CounterOf(const engine::Ref<engine::ui::Text>& figure) {
    const engine::Transform* parent = figure ? figure->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<CountUp>() : nullptr;
}

void CountUp::Write(std::int64_t amount) {
    // shown_ starts at 0, so without the shownOnce_ test a first amount of 0 would not be written.
    if (amount == shown_ && shownOnce_) return;
    shown_ = amount;
    if (value) value->text = std::to_string(amount);
}

void CountUp::Show(std::int64_t amount) {
    if (!shownOnce_) {
        Write(amount);
        from_ = to_ = amount;
        shownOnce_ = true;
        return;
    }
    // Measured from the last target, not from the figure on screen. With a target of 100 and 60
    // showing, Show(150) floats +50 and counts from 60 to 150.
    std::int64_t delta = amount - to_;
    if (delta == 0) return;
    // Announced gains have already floated: with 50 announced, a rise of 80 floats only +30. A
    // loss leaves the announced amount waiting.
    if (delta > 0 && announced_ > 0) {
        const std::int64_t counted = std::min(delta, announced_);
        announced_ -= counted;
        delta -= counted;
    }
    if (delta != 0) Float(delta);
    from_ = shown_;
    to_ = amount;
    countLeft_ = kCountSeconds;
    SetEnabled(true);
}

void CountUp::Announce(std::int64_t delta) {
    if (delta <= 0) return;
    announced_ += delta;
    Float(delta);
}

void CountUp::Float(std::int64_t delta) {
    if (!change) return;
    // The resting place is read once, before the first float moves the label; reading it in
    // mid-float would make the start creep upwards.
    if (!floatHomeKnown_) {
        floatHome_ = engine::ui::RectTransform::Of(change->gameObject())->anchoredPosition;
        floatHomeKnown_ = true;
    }
    // A change while the last one still floats adds to it, when it goes the same way.
    floating_ = floatLeft_ > 0.f && (floating_ > 0) == (delta > 0) ? floating_ + delta : delta;
    floatLeft_ = kFloatSeconds;
    change->text = (floating_ > 0 ? "+" : "-") + std::to_string(std::llabs(floating_));
    // Assigning the whole colour also replaces the alpha left by the previous fade.
    change->color = floating_ > 0 ? kGain : kLoss;
    change->gameObject()->SetActive(true);
    SetEnabled(true);
}

void CountUp::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (countLeft_ > 0.f) {
        countLeft_ = std::max(0.f, countLeft_ - dt);
        const float t = EaseOut(1.f - countLeft_ / kCountSeconds);
        // Halfway through the time the eased share is 0.75, so a count from 100 to 200 reads 175.
        // The last step writes to_ itself, so rounding cannot leave the figure off target.
        Write(countLeft_ > 0.f ? from_ + static_cast<std::int64_t>(std::llround(static_cast<double>(to_ - from_) * t)) : to_);
    }
    if (floatLeft_ > 0.f && change) {
        floatLeft_ = std::max(0.f, floatLeft_ - dt);
        const float age = 1.f - floatLeft_ / kFloatSeconds;
        auto* rt = engine::ui::RectTransform::Of(change->gameObject());
        rt->anchoredPosition = {floatHome_.x, floatHome_.y + kFloatRise * EaseOut(age)};
        // Whole for most of its life, then gone.
        change->color.a = age < 0.6f ? 1.f : 1.f - (age - 0.6f) / 0.4f;
        if (floatLeft_ <= 0.f) change->gameObject()->SetActive(false);
    }
    if (countLeft_ <= 0.f && floatLeft_ <= 0.f) SetEnabled(false);
}

void ShowAmount(const engine::Ref<engine::ui::Text>& figure, std::int64_t amount) {
    if (CountUp* counter = CounterOf(figure)) {
        counter->Show(amount);
        return;
    }
    if (figure) figure->text = std::to_string(amount);
}

void AnnounceChange(const engine::Ref<engine::ui::Text>& figure, std::int64_t delta) {
    if (CountUp* counter = CounterOf(figure)) counter->Announce(delta);
}

CountUp* AddCountUp(engine::ui::Text& figure) {
    engine::GameObject* root = figure.transform()->parent()->gameObject();
    auto* counter = root->AddComponent<CountUp>();
    counter->value = &figure;
    const engine::ui::RectTransform* box = engine::ui::RectTransform::Of(root);
    engine::ui::Text* change = Outlined(Label("Change", root->transform(), style::kBody, kGain,
                                              engine::ui::TextAnchor::MiddleRight));
    PlaceIn(change->gameObject(), 0.f, box->sizeDelta.y - 6.f, box->sizeDelta.x - 8.f, 36.f);
    change->gameObject()->SetActive(false);
    counter->change = change;
    // Nothing is running yet, so there is no need for updates until a count or a float starts.
    counter->SetEnabled(false);
    return counter;
}

}  // namespace game::widgets
