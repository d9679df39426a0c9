/*
 * Takes the world point under the main camera's top-left pixel, once, in Start.
 */
#include "game/core/CoinFXTarget.h"

#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace game {

void CoinFXTarget::Start() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Debug::LogWiringError("[CoinFXTarget] no main camera: {} stays where it is", name());
        return;
    }
    const engine::Vector3 corner = camera->ScreenToWorldPoint(
        {0.f, static_cast<float>(camera->pixelHeight()), camera->farClipPlane});
    // Half a unit inward on both axes: a corner at (-3, 5) gives (-2.5, 4.5).
    transform()->SetPosition({corner.x + 0.5f, corner.y - 0.5f, 0.f});
}

}  // namespace game
