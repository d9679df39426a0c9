#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// A UI layer: the drawing root of the widgets below it. A root canvas covers the 720 x 1280
// reference space (its RectTransform is driven; a world-space root keeps the rectangle it is
// given, placed in the same space). A canvas below another one draws with its parent, in
// hierarchy order, unless it overrides sorting: then it draws as a layer of its own.
//
// Layers draw, and take taps, in this order (later on top): camera and world layers before
// overlay layers (a nested layer takes its root's mode), then by sorting layer, then sorting
// order, then hierarchy order. A disabled canvas hides everything below it.
// A canvas takes taps only through a GraphicRaycaster on its own object; the widgets of a
// nested canvas need one on that canvas.
class Canvas final : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool overrideSorting = false;
    int sortingOrder = 0;

    uint32_t uiKinds() const override { return kCanvas; }

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // Throws std::invalid_argument naming the layer when no sorting layer has that name.
    void SetSortingLayerName(std::string_view name);
    // Place of the sorting layer back to front (0 when the name is not a layer any more).
    int sortingLayerIndex() const;

    // True when no enabled canvas is above this one.
    bool isRootCanvas() const;
    // The topmost enabled canvas at or above this one.
    Canvas* rootCanvas();

    // The nearest enabled canvas on `go` or above it, or null.
    static Canvas* Of(const GameObject* go);

    // Every canvas whose object is active and which is enabled, in no particular order.
    static const std::vector<Canvas*>& activeCanvases();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets the driven rectangle of a root screen-space canvas.
    void DriveRootRect();

private:
    std::string sortingLayerName_ = "Default";
};

}  // namespace engine::ui
