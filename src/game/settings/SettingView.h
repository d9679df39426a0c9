#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The settings screen opened from the battle screen.
class SettingView : public PlaceholderView {};

}  // namespace game
