#pragma once

namespace engine {

class Engine;

// Adds the frame systems every scene of a running game uses: physics, value animations, the UI
// event system and renderer, and the render hub (which builds draw lists only while a backend
// asks for frames). Tests add just the systems they need.
void InstallStandardSystems(Engine& engine);

}  // namespace engine
