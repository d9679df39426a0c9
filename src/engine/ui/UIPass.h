#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIGeometry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class Graphic;

// Brings every UI tree up to date: root canvases cover the screen, transforms written by game
// code are taken over, layout containers lay out, scroll views clamp their content.
void PrepareUI();

// A snapshot of every UI layer in drawing order with each widget's place, alpha, clip and
// whether it takes taps. Built by the renderer and the event system; valid until the hierarchy
// changes.
class UIFrame {
public:
    struct Item {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
        Canvas* canvas = nullptr;  // the canvas the widget belongs to
        UIMatrix toScreen;         // local space to screen space
        Rect local;                // rectangle in local space
        Rect bounds;               // screen-space bounds
        Rect clip;                 // screen space, when clipped
        float alpha = 1.f;         // of the canvas groups
        bool clipped = false;
        bool raycastable = false;
    };
    struct Layer {
        Canvas* canvas = nullptr;  // the canvas whose sorting this layer uses
        bool overlay = true;
        int sortingLayer = 0;
        int sortingOrder = 0;
        int sequence = 0;  // hierarchy order
        std::vector<Item> items;
    };

    // Prepares (see PrepareUI) and walks the loaded scenes.
    void Build();
    // Layers back to front.
    const std::vector<const Layer*>& layers() const { return ordered_; }
    // Every widget taking taps at the screen point, top-most first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // Appends the widgets that show to the draw list, back to front, with clips.
    void Append(DrawList& out) const;

private:
    struct WalkState;
    void Walk(GameObject* go, const WalkState& parent);
    std::vector<Layer> layers_;
    size_t used_ = 0;
    std::vector<const Layer*> ordered_;
};

// Whether a point of the screen lies on the item (its rectangle and its clip).
bool ItemContains(const UIFrame::Item& item, Vector2 screenPoint);

}  // namespace engine::ui
