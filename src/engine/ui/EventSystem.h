#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIPass.h"

namespace engine::ui {

// Routes the primary pointer to the UI in the events phase of each frame (after the input for
// the frame is in): hover enter and exit along the hovered object's parents, press to the
// nearest handler up from the top-most hit, release to the pressed object, and a click when the
// release finds the same click handler. Dragging past the threshold goes to the nearest drag
// handler (a scroll view) and cancels the click. Pressing a selectable selects it; pressing
// elsewhere clears the selection.
// The top-most hit is the first widget taking taps in drawing order from the top (see Canvas).
// Nothing happens until the pointer has first moved or pressed.
// It casts the pointer only when there can be something new under it: the pointer moved, a
// button or the wheel changed, or the UI changed since the last cast (its hierarchy, places,
// groups or canvases as PrepareUI last found them, or the raycast-target switch of a widget under
// the pointer). A resting pointer over a resting UI costs nothing. The cast uses the frame the
// drawing and the queries share (UIFrame::Shared).
// At the end of every frame (the render phase, headless too) it brings the UI up to date:
// layouts, scroll clamps and transforms, so positions read by code and scripts are current.
class EventSystem final : public EngineSystem {
public:
    float pixelDragThreshold = 10.f;

    // The event system of the current engine, or null when none was added.
    static EventSystem* current();

    void OnEvents() override;
    void OnRender() override;

    // Every widget taking taps at the point (pointer space), top-most first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    // The top-most widget taking taps at the point; invalid when there is none.
    RaycastResult RaycastTop(Vector2 screenPoint) const;
    // Whether a widget taking taps is under the pointer now.
    bool IsPointerOverGameObject() const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    const PointerEventData& pointer() const { return pointer_; }
    // The pointer casts made so far, for benchmarks and tests that check a resting pointer costs
    // nothing.
    uint64_t castCount() const { return casts_; }

private:
    // The top-most hit now, cast again only when something under the pointer may have changed.
    RaycastResult CurrentHit(Vector2 pos, bool pointerChanged, bool& cast);
    void UpdateHover(GameObject* hit);
    void Press(GameObject* hit);
    void Drag();
    void Release(GameObject* hit);

    PointerEventData pointer_;
    std::vector<Ref<GameObject>> hovered_;  // the hit and its parents, nearest first
    std::vector<Ref<GameObject>> hoveredBefore_;
    std::vector<GameObject*> chain_;
    mutable std::vector<RaycastResult> hits_;
    // The last cast: where, in what state of the UI, what it found, and the raycast-target
    // switches of the widgets under the pointer then.
    struct LastCast {
        bool valid = false;
        Vector2 position;
        UIRevision revision;
        RaycastResult hit;
        std::vector<std::pair<const Graphic*, bool>> under;
    };
    LastCast last_;
    bool heldBefore_ = false;
    uint64_t casts_ = 0;
    Ref<GameObject> selected_;
    bool pointerSeen_ = false;
    bool pressed_ = false;
};

}  // namespace engine::ui
