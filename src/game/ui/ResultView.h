#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The end-of-battle result.
class ResultView : public PlaceholderView {
public:
    void ClaimX2CB() {}
};

}  // namespace game
