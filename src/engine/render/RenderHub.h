#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// Fills the frame's draw list in the render phase: first the world (every active, visible sprite
// renderer and particle system, ordered by sorting layer, sorting order, then creation order,
// projected through the main camera), then the overlay renderers in their order (the UI).
// It only does the work while a backend asks for frames (SetEnabled); headless runs without
// screenshots leave it off and the list stays empty.
class RenderHub final : public EngineSystem {
public:
    using LayerRenderer = std::function<void(DrawList&)>;

    // The hub of the current engine, or null when the application added none.
    static RenderHub* Current();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Overlay renderers run after the world, lowest order first (equal orders in the order they
    // were added). Returns a handle for RemoveLayerRenderer.
    int AddLayerRenderer(int order, LayerRenderer renderer);
    void RemoveLayerRenderer(int handle);

    // World renderers on the sorting layer `firstLayer` and the layers in front of it are drawn
    // as an overlay at `order` instead of with the rest of the world: effects that belong over
    // the interface (a burst on a button, coins flying to their counter). Calling it again
    // replaces the earlier choice; an empty name draws the whole world first again.
    void DrawSortingLayersAsOverlay(std::string firstLayer, int order);

    // The list of the last built frame, read by the backend.
    const DrawList& drawList() const { return drawList_; }
    // What the backend clears the screen with: the main camera's background (black without one).
    Color clearColor() const { return clearColor_; }
    // Builds the list now, whether enabled or not (a screenshot of the current state).
    void Rebuild();
    // The world part only, appended to `out` (used by Rebuild and by tests): the renderers whose
    // sorting layer's place is in [fromLayer, toLayer).
    static void BuildWorld(DrawList& out, const Camera& camera, int fromLayer = 0, int toLayer = INT_MAX);

    void OnRender() override;

private:
    struct Overlay {
        int order;
        int handle;
        LayerRenderer renderer;
    };
    // The first sorting layer of the world that draws as an overlay (empty: none does).
    int FirstRaisedLayer() const;

    bool enabled_ = false;
    int nextHandle_ = 1;
    std::string raisedFrom_;
    int raisedHandle_ = 0;
    std::vector<Overlay> overlays_;
    DrawList drawList_;
    Color clearColor_ = Color::Black();
};

}  // namespace engine
