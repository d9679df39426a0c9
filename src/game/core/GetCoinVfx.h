#pragma once
#include "engine/scene/Component.h"

namespace game {

// A burst of coins flying to the gold counter when gold is credited.
class GetCoinVfx : public engine::Component {
public:
    // The coins and their flight come with the coin effects.
    void SpawnCoinVfx() {}
};

}  // namespace game
