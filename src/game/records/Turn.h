#pragma once
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace game {

// One turn of a wave: after its start delay, its enemies appear one by one, each after a random
// pause between minInterval and maxInterval seconds of game time.
struct Turn {
    std::vector<std::string> listUnitRow;           // the per-type counts of a world file, as read
    std::vector<const engine::Template*> listUnit;  // enemy templates in spawn order; repeats allowed
    float minInterval = 0.f;
    float maxInterval = 0.f;
    float turnStartDelay = 0.f;
};

}  // namespace game
