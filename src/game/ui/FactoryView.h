#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The factory: permanent upgrades and unlock sets bought with gold.
class FactoryView : public PlaceholderView {};

}  // namespace game
