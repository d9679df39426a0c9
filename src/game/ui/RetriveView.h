#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The revive offer after the turret fell.
class RetriveView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
