#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/scenes/SceneParts.h"

namespace game {

void BuildCamera() {
    engine::GameObject* cameraGo = engine::CreateGameObject("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->transform()->SetPosition({0.f, 0.f, -10.f});
    cameraGo->AddComponent<engine::Camera>();
}

}  // namespace game
