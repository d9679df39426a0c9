#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class DrawList;
class Camera;
}  // namespace engine

namespace game {

// A line of text standing in the world: drawn at its object's position through the main camera,
// sized by the object's scale, above the world's sprites and below the UI. The UI toolkit's
// canvases are laid out in screen space, so a label that follows a world position draws itself.
class WorldText : public engine::Component {
public:
    std::string text;
    std::string font;               // font key; empty: the backend's default font
    float fontSize = 0.3f;          // world units at scale 1
    engine::Color color = engine::Color::White();

    // The order of the frame's overlay pass that draws world texts: after the world, before the UI.
    static constexpr int kRenderOrder = 50;

    ~WorldText() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every drawn world text of the current engine, in the order they were enabled, appended to
    // `out` through `camera` (the overlay pass, and tests).
    static void AppendAll(engine::DrawList& out, const engine::Camera& camera);
    // Whether this label would be drawn this frame (active, enabled, non-empty, not scaled to 0).
    bool isDrawn() const;

private:
    void Unlist();
};

}  // namespace game
