#pragma once
#include <filesystem>

namespace engine {
class Scene;
}

namespace game {

// The battle scene's name.
inline constexpr const char* kGameSceneName = "Game";

// Registers the game's scenes with engine::SceneManager and the game's fields of the
// automation `dump` line. Safe to call more than once.
void RegisterScenes();

// Builds the battle scene "Game": the game manager with its managers, the turret and its allies,
// the spawner, the map backdrops, the effects and every view.
void BuildGameScene(engine::Scene& scene);

// The folder holding config/, text/ and worlds/: the application's streaming-assets folder when
// it has one, else the TD_ASSETS_DIR environment variable, else the source tree's assets/.
std::filesystem::path AssetsDir();

}  // namespace game
