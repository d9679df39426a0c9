#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// A static panel opened from the home panel.
class TWUpView : public PlaceholderView {};

}  // namespace game
