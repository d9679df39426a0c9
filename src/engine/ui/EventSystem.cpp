/*
 * Turns the primary pointer's state into handler calls on the widgets under it. OnEvents reads the
 * input, asks CurrentHit for the top widget, then normally runs press, hover, drag, release and
 * wheel in that order, with pointer_ carrying the gesture from frame to frame. Press chooses the
 * press and drag objects, Drag may cancel the press, and Release delivers the click and clears the
 * gesture. While neither the pointer nor the UI has changed, the previous hit stands and no
 * handler is called.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/UIQuery.h"

namespace engine::ui {

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    UIQuery::RaycastAll(screenPoint, results);
}

RaycastResult EventSystem::RaycastTop(Vector2 screenPoint) const {
    // hits_ is a scratch buffer that the next cast reuses, so the result is returned by value.
    RaycastAll(screenPoint, hits_);
    return hits_.empty() ? RaycastResult{} : hits_.front();
}

RaycastResult EventSystem::CurrentHit(Vector2 pos, bool pointerChanged, bool& cast) {
    // The widgets under the pointer are read only while the hierarchy stands as it was: one that
    // went away changed it.
    cast = pointerChanged || !last_.valid || !CurrentUIRevision().SameForTaps(last_.revision) ||
           std::any_of(last_.under.begin(), last_.under.end(),
                       [](const auto& g) { return g.first->raycastTarget != g.second; });
    if (!cast) return last_.hit;
    ++casts_;
    const RaycastResult hit = RaycastTop(pos);
    const UIFrame& frame = UIFrame::Shared();
    last_.valid = true;
    last_.position = pos;
    // The revision the shared frame was built at, which the next call compares with the current
    // one to notice a changed UI.
    last_.revision = frame.builtAt();
    last_.hit = hit;
    last_.under.clear();
    // Widgets below the top one, and those not taking taps, are remembered too: switching
    // raycastTarget on any of them can change which one is hit.
    frame.ForEachItemAt(pos, [&](const UIFrame::Item& item) {
        last_.under.emplace_back(item.graphic, item.graphic->raycastTarget);
    });
    return hit;
}

bool EventSystem::IsPointerOverGameObject() const {
    return pointerSeen_ && RaycastTop(Input::mousePosition()).isValid();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Set before the handlers run, so an OnDeselect or OnSelect that selects this same object
    // again returns early instead of recursing.
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnRender() { PrepareUI(); }

void EventSystem::OnEvents() {
    const Vector2 pos = Input::mousePosition();
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool held = Input::GetMouseButton(0);
    const Vector2 wheel = Input::mouseScrollDelta();
    if (!pointerSeen_) {
        // Until the pointer first shows some activity, a position of (0, 0) is not taken for a
        // real one, so a widget in that corner gets no hover.
        if (!down && !up && !held && pos == Vector2{} && wheel == Vector2{}) return;
        pointerSeen_ = true;
        // Makes the first delta zero instead of a jump from the origin.
        pointer_.position = pos;
    }
    pointer_.delta = pos - pointer_.position;
    pointer_.position = pos;
    const bool pointerChanged =
        down || up || held != heldBefore_ || wheel != Vector2{} || !last_.valid || pos != last_.position;
    heldBefore_ = held;
    bool cast = false;
    const RaycastResult hit = CurrentHit(pos, pointerChanged, cast);
    // Nothing new under a resting pointer: no hover changes, no press, no drag, no wheel.
    if (!cast) {
        pointer_.scrollDelta = wheel;
        return;
    }
    pointer_.pointerCurrentRaycast = hit;
    // Handlers may destroy the hit object on the way.
    const Ref<GameObject> go = hit.gameObject;

    // Both edges in one frame: a release then a new press when the button ends up held.
    if (down && up && held) {
        // The release belongs to the earlier press, so it goes first: Press would overwrite that
        // gesture's objects before they got their up and end-drag calls. This path skips the drag
        // and wheel steps.
        Release(go.get());
        Press(go.get());
        UpdateHover(go.get());
        return;
    }
    // A press and release within one frame, with the button no longer held, passes through both
    // steps below and can still click.
    if (down) Press(go.get());
    UpdateHover(go.get());
    if (pressed_ && (pointer_.delta.x != 0.f || pointer_.delta.y != 0.f)) Drag();
    if (up) Release(go.get());
    // The wheel goes to what is under the pointer, unless a drag holds the pointer.
    pointer_.scrollDelta = wheel;
    if (wheel != Vector2{} && !pointer_.dragging)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(go.get(), [&](IScrollHandler& h) { h.OnScroll(pointer_); });
}

void EventSystem::Press(GameObject* hit) {
    pressed_ = true;
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    pointer_.useDragThreshold = true;
    pointer_.pressPosition = pointer_.position;
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;

    // A press outside the selected object clears the selection. Press itself selects nothing new;
    // that is left to the handlers.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    // When no object took the down event, the click handler becomes the press object, so a widget
    // that implements only IPointerClickHandler can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    pointer_.pointerPress = pressed;
    pointer_.rawPointerPress = hit;
    pointer_.clickCount = 0;

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::Drag() {
    GameObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    if (!pointer_.dragging) {
        const Vector2 moved = pointer_.position - pointer_.pressPosition;
        // Compares squared lengths, which saves a square root. At a threshold of 10, a move of (6,
        // 8) gives 100, which is not below 100, so the drag starts.
        if (pointer_.useDragThreshold && moved.SqrMagnitude() < pixelDragThreshold * pixelDragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
    }
    // A drag that goes to another object than the press ends the press: no click follows.
    GameObject* press = pointer_.pointerPress.get();
    if (press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.pointerPress = nullptr;
        pointer_.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(GameObject* hit) {
    GameObject* press = pointer_.pointerPress.get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the click handler found at the release point to be the object that was
    // pressed. Sliding off and back still clicks, unless a drag by another object has cleared the
    // press.
    if (press && press == clickHandler && pointer_.eligibleForClick) {
        pointer_.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    GameObject* drag = pointer_.pointerDrag.get();
    if (drag && pointer_.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_.eligibleForClick = false;
    pointer_.pointerPress = nullptr;
    pointer_.rawPointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
    pointer_.dragging = false;
    pressed_ = false;
}

void EventSystem::UpdateHover(GameObject* hit) {
    std::vector<GameObject*>& chain = chain_;
    chain.clear();
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
    std::vector<Ref<GameObject>>& old = hoveredBefore_;
    // The swap keeps the previous chain in old while hovered_ is refilled, and both vectors keep
    // their storage between calls.
    old.swap(hovered_);
    hovered_.clear();
    // Exits go out before enters, and shared ancestors get neither: moving from button A to button
    // B under one panel exits A and enters B, with no call on the panel.
    for (auto& ref : old) {
        GameObject* g = ref.get();
        if (g && std::find(chain.begin(), chain.end(), g) == chain.end())
            ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    for (GameObject* g : chain) {
        const bool was = std::any_of(old.begin(), old.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
        if (!was)
            ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
        hovered_.emplace_back(g);
    }
    pointer_.pointerEnter = hit;
}

}  // namespace engine::ui
