/*
 * Turns the pointer, selection and interactability flags into a single state and tints the target
 * graphic to match. The pointer and selection handlers store a flag and call Refresh, which
 * compares state, colours, transition and target with those last applied and calls
 * DoStateTransition on a difference. Update runs the same Refresh, so edits to public fields or a
 * canvas group are noticed without an event. OnEnable, Start and OnDisable clear applied_, so the
 * next Refresh applies the state afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// hasSelection_ is not touched here: OnSelect sets it. Without a current event system the call
// does nothing.
void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EventSystem* es = EventSystem::current();
    // OnDisable dropped the flag, so the selection is read back from the event system instead of
    // waiting for an OnSelect.
    hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
    applied_ = false;
    Refresh(true);
}

// The scene builder may set colours and targets after the creation hooks; the first frame
// takes the state at once with them.
void Selectable::Start() {
    applied_ = false;
    Refresh(true);
}

void Selectable::OnDisable() {
    // Cleared so that a widget disabled while held or hovered does not come back pressed or
    // highlighted.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    if (transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
    applied_ = false;
}

namespace {
// Held in the current Context instead of a static, so each context has its own switch.
struct Transitions {
    bool shown = true;
};
}  // namespace

void Selectable::ShowTransitions(bool on) { Context::Current().Get<Transitions>().shown = on; }
bool Selectable::TransitionsShown() { return Context::Current().Get<Transitions>().shown; }

void Selectable::Update() {
    // Without transitions a plain selectable has nothing to do in a frame: it leaves the
    // frame's list for good.
    if (!TransitionsShown()) return Component::Update();
    Refresh();
}

void Selectable::RefreshEveryFrame() {
    if (TransitionsShown()) Refresh();
}

void Selectable::Refresh(bool instant) {
    Graphic* target = targetGraphic.get();
    const SelectionState state = currentSelectionState();
    if (applied_ && state == appliedState_ && colors == appliedColors_ && transition == appliedTransition_ &&
        target == appliedTarget_)
        return;
    // A first application or a new target has no earlier state colour to fade from, so it takes
    // the colour at once.
    DoStateTransition(state, instant || !applied_ || target != appliedTarget_);
    applied_ = true;
    appliedState_ = state;
    appliedColors_ = colors;
    appliedTransition_ = transition;
    // This raw pointer is only compared, never dereferenced, so it may outlive the graphic.
    appliedTarget_ = target;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject()->activeInHierarchy() || transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable() && navigation != Navigation::None) Select();
    // Set even when not interactable: Disabled outranks it in currentSelectionState, and a widget
    // enabled again while still held then shows Pressed.
    pointerDown_ = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Refresh();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    Refresh();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    Refresh();
}

}  // namespace engine::ui
