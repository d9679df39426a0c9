#pragma once
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace game::widgets {

// A counter's figure that moves to a new amount instead of jumping to it, with the change floating
// up beside it ("+50", "-20"), so that a purchase, a claim or a reward answers where the player
// looks. In real time: the game's speed and a pause change nothing of it.
class CountUp : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.45f;
    static constexpr float kFloatSeconds = 0.9f;
    static constexpr float kFloatRise = 34.f;  // logical pixels the change rises over its life

    engine::Ref<engine::ui::Text> value;   // the figure
    engine::Ref<engine::ui::Text> change;  // the floating "+N" / "-N", hidden between changes

    // Shows `amount`: written at once the first time, counted to from what shows after that, the
    // change floating (but for what was announced).
    void Show(std::int64_t amount);
    // A change that lands later (gold on its way): its "+N" floats now, and the count that brings
    // it does not float it again.
    void Announce(std::int64_t delta);

    // The amount the figure shows once the count is over.
    std::int64_t target() const { return to_; }
    bool counting() const { return countLeft_ > 0.f; }
    // The change floating now (0: none).
    std::int64_t floating() const { return floatLeft_ > 0.f ? floating_ : 0; }

    void Update() override;

private:
    void Float(std::int64_t delta);
    void Write(std::int64_t amount);

    bool shownOnce_ = false;
    std::int64_t from_ = 0, to_ = 0, shown_ = 0;
    float countLeft_ = 0.f;
    std::int64_t announced_ = 0;  // announced and not yet counted in
    std::int64_t floating_ = 0;
    float floatLeft_ = 0.f;
    engine::Vector2 floatHome_{};  // where the change starts from, under the counter
    bool floatHomeKnown_ = false;
};

// The count of the counter whose figure is `figure`; null for a plain label.
CountUp* CounterOf(const engine::Ref<engine::ui::Text>& figure);
// Shows `amount` on a counter's figure: counted when the figure is a counter's, written otherwise.
void ShowAmount(const engine::Ref<engine::ui::Text>& figure, std::int64_t amount);
// Announces a change that lands later on the counter of `figure` (nothing for a plain label).
void AnnounceChange(const engine::Ref<engine::ui::Text>& figure, std::int64_t delta);
// Adds the count and its floating change to the counter whose figure is `figure`, a child of the
// counter's root; the change floats up from under the counter's bottom edge.
CountUp* AddCountUp(engine::ui::Text& figure);

}  // namespace game::widgets
