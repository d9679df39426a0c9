#pragma once
#include <string>
#include <vector>

namespace app {

// Registers every scene the program can open with the scene manager and returns their names.
std::vector<std::string> RegisterScenes();

// The scene a run starts in when --scene is not given; empty keeps the engine's empty scene.
std::string DefaultScene();

}  // namespace app
