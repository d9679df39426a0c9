#pragma once
#include "game/ui/BaseView.h"

namespace game {

// A short notice that hides itself.
class NotifyView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
