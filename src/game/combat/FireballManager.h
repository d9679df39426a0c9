#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Fireball;

// Holds every ally placed around the turret and switches the wanted number on.
class FireballManager : public engine::Component {
public:
    std::vector<engine::Ref<Fireball>> fireBallList;  // in the order they are switched on

    // The first mNum allies go on, the others off; 0 or less leaves them all off.
    void ShowFireBall(int mNum);
};

}  // namespace game
