#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"

namespace game::widgets {

// A button that gives under the finger: it shrinks a little while pressed and springs back when
// let go, about its middle. A button that breathes (Pulse) is left to its breath.
class PressScale : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    static constexpr float kPressed = 0.92f;
    static constexpr float kDownSeconds = 0.06f;
    static constexpr float kUpSeconds = 0.16f;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDisable() override;

private:
    bool Breathing() const;
    // Scaling goes about the pivot: a button placed from its top-left corner gets its pivot in
    // the middle, in the same place on the screen.
    void CentrePivot();
    engine::Tween tween_;
};

}  // namespace game::widgets
