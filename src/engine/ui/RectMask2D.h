#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Clips everything below its object to its rectangle, in drawing and in taps (a row scrolled
// out of a list's viewport neither shows nor takes a tap).
class RectMask2D final : public UIBehaviour {
public:
    uint32_t uiKinds() const override { return kMask; }
};

}  // namespace engine::ui
