#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The tab bar at the bottom of the home screen: factory, home and store.
class BottomHomeTab : public PlaceholderView {};

}  // namespace game
