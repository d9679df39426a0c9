#pragma once

namespace engine {
class Scene;
}

namespace game {

// The start scene's name: the program's first scene.
inline constexpr const char* kStartSceneName = "Start";

// Builds the start scene: the title over the first world, the pulsing start button with the
// consent tick box and the links to the two policies, the policy panels, the consent popup, the
// loading panel and the sidebar panel, with the controllers that run them.
void BuildStartScene(engine::Scene& scene);

// Registers the start scene and its fields of the automation `dump` line ("start").
void RegisterStartScene();

}  // namespace game
