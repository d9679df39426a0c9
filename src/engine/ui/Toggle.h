#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;

// An on/off switch: a click flips it. `graphic` (the tick) shows while it is on, fading in and
// out over 0.1 s of real time (or at once with the None transition).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Calls the listeners when the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnEnable() override;
    void Start() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);
    bool isOn_ = false;
};

}  // namespace engine::ui
