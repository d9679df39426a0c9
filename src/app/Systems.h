#pragma once

namespace engine {
class Engine;
}

namespace app {

// Adds the engine's frame systems (physics, rendering, ...) that the game and the scenes use.
void InstallSystems(engine::Engine& engine);

}  // namespace app
