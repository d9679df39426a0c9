/*
 * Ties scene names to the functions that build them, so a run can pick its first scene by name.
 * Without TD_HAS_GAME only the widget scene is registered and the default name is empty.
 */
#include "app/Scenes.h"

#include "engine/automation/WidgetScene.h"
#include "engine/scene/SceneManager.h"

#if TD_HAS_GAME
#include "game/scenes/GameScene.h"
#include "game/scenes/SettingsBusyScene.h"
#include "game/scenes/StartScene.h"
#endif

namespace app {

std::vector<std::string> RegisterScenes() {
    std::vector<std::string> names;
#if TD_HAS_GAME
    game::RegisterScenes();
    names.push_back(game::kStartSceneName);
    names.push_back(game::kGameSceneName);
#endif
    engine::SceneManager::RegisterScene(engine::WidgetScene::kName, engine::WidgetScene::Build);
    names.push_back(engine::WidgetScene::kName);
    return names;
}

std::string DefaultScene() {
#if TD_HAS_GAME
    return game::kStartSceneName;
#else
    return {};
#endif
}

std::string FirstScene(const std::string& scene, bool settingsHeld) {
#if TD_HAS_GAME
    if (!settingsHeld) return scene;
    // Captures the name by value, since the builder runs after this function returns. The busy
    // scene is registered only here, so RegisterScenes does not list it.
    engine::SceneManager::RegisterScene(game::kSettingsBusySceneName, [scene](engine::Scene& busy) {
        game::BuildSettingsBusyScene(busy, scene);
    });
    return game::kSettingsBusySceneName;
#else
    (void)settingsHeld;
    return scene;
#endif
}

}  // namespace app
