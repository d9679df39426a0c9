#pragma once

namespace engine {

class Engine;

// The engine's assembly: it sits above the modules it puts together (core knows none of them).
// Adds the frame systems every scene of a running game uses: physics, value animations, the UI
// event system and renderer, and the render hub (which builds draw lists only while a backend
// asks for frames). Tests add just the systems they need.
void InstallStandardSystems(Engine& engine);

}  // namespace engine
