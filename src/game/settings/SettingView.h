#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The settings screen opened from the battle screen.
class SettingView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
