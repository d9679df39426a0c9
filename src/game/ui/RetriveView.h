#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The revive offer after the turret fell.
class RetriveView : public PlaceholderView {
public:
    void RetriveByRewardVideoCB() {}
};

}  // namespace game
