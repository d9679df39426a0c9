/*
 * Moves a coin along a list of waypoints at constant speed. StartFly puts it on the first
 * waypoint, Update steps it towards the next one, and Land stops and hides it, both at the end and
 * when the path cannot be used.
 */
#include "game/core/FlyCoin.h"

#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

namespace {
bool PathUsable(const std::vector<engine::Ref<engine::Transform>>& path) {
    if (path.size() < 2) return false;
    for (const auto& waypoint : path)
        if (!waypoint) return false;
    return true;
}
}  // namespace

void FlyCoin::StartFly() {
    if (!PathUsable(path)) {
        // Nothing to fly along: the coin stays hidden rather than reading a waypoint that is not there.
        engine::Debug::LogWiringError("[FlyCoin] {} needs at least two waypoints that exist ({} set)", name(), path.size());
        Land();
        return;
    }
    pathIndex = 0;
    transform()->SetPosition(path[0]->position());
    nextPos = path[1]->position();
    speed = kFlySpeed;
    stopFly = false;
}

void FlyCoin::Update() {
    if (stopFly) return;
    const engine::Vector3 at =
        engine::Vector3::MoveTowards(transform()->position(), nextPos, speed * engine::Time::deltaTime());
    transform()->SetPosition(at);
    if (engine::Vector3::Distance(at, nextPos) > kReach) return;

    ++pathIndex;
    // With three waypoints, reaching the second gives index 1 and the flight goes on; reaching the
    // third gives 2 and lands the coin.
    if (pathIndex >= static_cast<int>(path.size()) - 1) {
        Land();
        return;
    }
    if (!path[static_cast<size_t>(pathIndex)] || !path[static_cast<size_t>(pathIndex) + 1]) {
        engine::Debug::LogWiringError("[FlyCoin] {} lost waypoint {} in flight", name(), pathIndex);
        Land();
        return;
    }
    // Snaps onto the waypoint, so the gap of up to kReach is not carried into the next leg.
    transform()->SetPosition(path[static_cast<size_t>(pathIndex)]->position());
    nextPos = path[static_cast<size_t>(pathIndex) + 1]->position();
}

void FlyCoin::Land() {
    pathIndex = 0;
    speed = 0.f;
    stopFly = true;
    gameObject()->SetActive(false);
}

}  // namespace game
