#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/scenes/SceneParts.h"

namespace game {

void BuildCamera() {
    engine::GameObject* cameraGo = engine::CreateGameObject("Main Camera");
    cameraGo->tag = "MainCamera";
    // The turret stands 0.9 units above the screen's middle, so its battlefield sits between the
    // battle screen's top bar and its upgrade board.
    cameraGo->transform()->SetPosition({0.f, -0.9f, -10.f});
    cameraGo->AddComponent<engine::Camera>();
}

}  // namespace game
