#include "app/Scenes.h"

#include "app/WidgetScene.h"
#include "engine/scene/SceneManager.h"

namespace app {

std::vector<std::string> RegisterScenes() {
    engine::SceneManager::RegisterScene(WidgetScene::kName, WidgetScene::Build);
    return {WidgetScene::kName};
}

std::string DefaultScene() { return {}; }

}  // namespace app
