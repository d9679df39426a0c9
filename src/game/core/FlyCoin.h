#pragma once
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

// One coin of the coin burst: flies along its waypoints, then hides until the next launch.
class FlyCoin : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> path;  // waypoints, start to end; at least two
    int pathIndex = 0;                                  // the waypoint the coin last left
    engine::Vector3 nextPos;                            // the waypoint it flies to
    engine::Vector3 currentPos;                         // not used
    float speed = 0.f;                                  // world units per second of game time
    bool stopFly = true;

    static constexpr float kFlySpeed = 20.f;
    // How near a waypoint counts as reached.
    static constexpr float kReach = 0.1f;

    void StartFly();
    void Update() override;

private:
    // Puts the coin on the end of its flight without moving it further.
    void Land();
};

}  // namespace game
