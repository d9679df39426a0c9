#include "app/WidgetScene.h"

#include "engine/core/Engine.h"

namespace app {

void WidgetScene::Build(engine::Scene&) {
    // The widgets come with the UI toolkit.
    engine::CreateGameObject("Widgets");
}

}  // namespace app
