#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The chest reward.
class RewardView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
