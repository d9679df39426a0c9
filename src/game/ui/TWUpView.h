#pragma once
#include "game/ui/BaseView.h"

namespace game {

// A static panel opened from the home panel.
class TWUpView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
