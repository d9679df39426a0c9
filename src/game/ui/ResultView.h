#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The end-of-battle result.
class ResultView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
