#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// A short notice that hides itself.
class NotifyView : public PlaceholderView {};

}  // namespace game
