#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The chest reward.
class RewardView : public PlaceholderView {
public:
    void ClaimX2CB() {}
};

}  // namespace game
