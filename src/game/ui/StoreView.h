#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The store: free gems and the lucky chest.
class StoreView : public PlaceholderView {
public:
    void GetFreeGemsCB() {}
};

}  // namespace game
