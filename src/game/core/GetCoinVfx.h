#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class FlyCoin;

// A burst of coins flying to the gold counter when gold is credited, launched one after another.
class GetCoinVfx : public engine::Component {
public:
    std::vector<engine::Ref<FlyCoin>> coinObjectList;  // in launch order

    // Seconds of game time between two launches.
    static constexpr float kLaunchGap = 0.075f;

    void SpawnCoinVfx();

private:
    engine::Routine SpawnCoinVfxIE();
};

}  // namespace game
