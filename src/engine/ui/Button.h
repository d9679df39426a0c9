#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// Calls its click listeners when it is clicked while active and interactable. A tap on a button
// that is not interactable is taken (nothing under it gets it) but clicks nothing.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // What a click does; also for code that presses the button itself.
    void Press();
};

}  // namespace engine::ui
