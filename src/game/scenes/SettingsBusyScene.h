#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace game {

// The scene shown instead of the first one while another program holds the saved settings file
// (a backup or sync tool, a database browser): nothing of the game reads or writes the settings
// until they are free, so no first-run value ever stands in for saved progress. It says so on
// screen, checks the file every frame and opens `next` once the settings are loaded. The back key
// quits.
inline constexpr const char* kSettingsBusySceneName = "SettingsBusy";
void BuildSettingsBusyScene(engine::Scene& scene, const std::string& next);

}  // namespace game
