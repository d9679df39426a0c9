#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of the widgets the pointer operates. Its state, in order of precedence: disabled (not
// interactable, itself or through a canvas group), pressed (pointer held down on it), selected
// (the event system's selection: the last selectable pressed), highlighted (pointer over it),
// normal. With the colour-tint transition the target graphic's tint fades to the state's colour
// times the multiplier over the fade duration, on the real clock; the first state after enabling
// is taken at once. Fields may be changed at any time: the state is re-evaluated every frame.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class Navigation { None, Automatic };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // a Graphic on the same object when not set
    // None: pressing does not select it (so it never shows the selected colour).
    Navigation navigation = Navigation::Automatic;

    uint32_t uiKinds() const override { return 0; }

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool IsPressed() const { return pointerDown_; }
    bool IsHighlighted() const { return pointerInside_; }
    // Selects it in the event system.
    void Select();

    // Whether the per-frame state transitions run (on by default). A process that never draws
    // nor takes a pointer (the balance lab) turns them off: they only tint graphics.
    static void ShowTransitions(bool on);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Applies the current state when it, the colours or the target changed.
    void Refresh(bool instant = false);
    // The per-frame refresh for a subclass with a frame hook of its own (which must not call
    // Selectable::Update: without transitions that takes the component out of the frame).
    void RefreshEveryFrame();

private:
    static bool TransitionsShown();
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool applied_ = false;
    SelectionState appliedState_ = SelectionState::Normal;
    ColorBlock appliedColors_;
    Transition appliedTransition_ = Transition::ColorTint;
    Graphic* appliedTarget_ = nullptr;
};

}  // namespace engine::ui
