#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The chest reward.
class RewardView : public PlaceholderView {};

}  // namespace game
