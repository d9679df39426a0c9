#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// The pointer hit tester of a canvas: the widgets of a canvas take taps only while an enabled
// GraphicRaycaster sits on the canvas's own object. The event system does the casting.
class GraphicRaycaster final : public UIBehaviour {
public:
    uint32_t uiKinds() const override { return kRaycaster; }
};

}  // namespace engine::ui
