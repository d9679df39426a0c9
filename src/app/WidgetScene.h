#pragma once

namespace engine {
class Scene;
}

namespace app {

// A scene with one of every widget kind and a few world sprites (--scene widgets): a look at the
// UI toolkit and the renderer without the game.
class WidgetScene {
public:
    static constexpr const char* kName = "widgets";
    static void Build(engine::Scene& scene);
};

}  // namespace app
