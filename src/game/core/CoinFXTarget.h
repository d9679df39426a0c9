#pragma once
#include "engine/scene/Component.h"

namespace game {

// Where the coin burst ends: put at the screen's top-left corner on its first frame.
class CoinFXTarget : public engine::Component {
public:
    float side = 0.f;  // not used

    void Start() override;
};

}  // namespace game
