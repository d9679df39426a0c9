#pragma once
#include <string>
#include <vector>

namespace app {

// Registers every scene the program can open with the scene manager and returns their names.
std::vector<std::string> RegisterScenes();

// The scene a run starts in when --scene is not given; empty keeps the engine's empty scene.
std::string DefaultScene();

// The scene to build first for a run that asked for `scene`: that one, or, while another program
// holds the saved settings, a scene that says so and opens `scene` once they are loaded.
std::string FirstScene(const std::string& scene, bool settingsHeld);

}  // namespace app
