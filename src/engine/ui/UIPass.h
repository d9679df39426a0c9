#pragma once
#include <cstdint>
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
// code are taken over, layout containers lay out, scroll views clamp their content. It finds out
// on the way what changed since it last ran (see UIRevision); the trees' shape is worked out anew
// only after a change to their hierarchy, scroll views clamp only after something moved.
void PrepareUI();

// Where the UI stands: counts that advance when something the widgets' places, looks or taps
// depend on changed. `hierarchy` advances at the change (GameObject::watchedChanges); the others
// when PrepareUI finds one: `geometry` for a place, size, scale or turn of an object under a
// canvas (laid out or clamped included), `tapGeometry` for those of objects whose groups let
// them (or something below them) take taps, `input` for what decides which widgets take taps (a
// group's interactable, blocks-raycasts or ignore-parents switch, a canvas's mode or sorting),
// `alpha` for a group's alpha. A widget's own looks (colour, sprite, text) and its raycast-target
// switch are read where they are used and not counted. A hidden view's animations move
// `geometry` and not `tapGeometry`.
struct UIRevision {
    uint64_t hierarchy = 0;
    uint64_t geometry = 0;
    uint64_t tapGeometry = 0;
    uint64_t input = 0;
    uint64_t alpha = 0;
    bool operator==(const UIRevision&) const = default;
    // The same for taps: nothing differs that could change what a tap finds.
    bool SameForTaps(const UIRevision& o) const {
        return hierarchy == o.hierarchy && tapGeometry == o.tapGeometry && input == o.input;
    }
};
UIRevision CurrentUIRevision();

// A snapshot of every UI layer in drawing order with each widget's place, alpha, clip and
// whether its groups and canvas let it take taps. Valid while the hierarchy stays as it was.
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
        bool takesTaps = false;    // its groups and canvas let it; it does when its graphic is a raycast target
    };
    struct Layer {
        Canvas* canvas = nullptr;  // the canvas whose sorting this layer uses
        bool overlay = true;
        int sortingLayer = 0;
        int sortingOrder = 0;
        int sequence = 0;  // hierarchy order
        std::vector<Item> items;
    };

    // The frame the event system, the drawing and the queries share: built once for a state of
    // the UI, however many read it.
    static UIFrame& Shared();

    // Prepares (see PrepareUI) and walks the loaded scenes again when the UI changed since the
    // last walk.
    void Build();
    // The revision the frame was walked at.
    const UIRevision& builtAt() const { return builtAt_; }
    // The walks made so far (for benchmarks and tests that check a UI at rest is not walked again).
    uint64_t walkCount() const { return walks_; }
    // Layers back to front.
    const std::vector<const Layer*>& layers() const { return ordered_; }
    // Every widget taking taps at the screen point, top-most first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // Calls f(item) for every widget at the screen point, top-most first, whether it takes taps or not.
    template <class F> void ForEachItemAt(Vector2 screenPoint, F&& f) const;
    // Appends the widgets that show to the draw list, back to front, with clips.
    void Append(DrawList& out) const;

private:
    struct WalkState;
    void Walk(GameObject* go, const WalkState& parent);
    std::vector<Layer> layers_;
    size_t used_ = 0;
    std::vector<const Layer*> ordered_;
    std::vector<int> layerStart_;  // per layer of ordered_: the drawing place of its first item
    UIRevision builtAt_;
    bool built_ = false;
    uint64_t walks_ = 0;
};

// Whether a point of the screen lies on the item (its rectangle and its clip).
bool ItemContains(const UIFrame::Item& item, Vector2 screenPoint);

template <class F> void UIFrame::ForEachItemAt(Vector2 screenPoint, F&& f) const {
    for (size_t li = ordered_.size(); li-- > 0;) {
        const Layer& layer = *ordered_[li];
        for (size_t ii = layer.items.size(); ii-- > 0;)
            if (ItemContains(layer.items[ii], screenPoint)) f(layer.items[ii]);
    }
}

}  // namespace engine::ui
