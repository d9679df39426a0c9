#pragma once
#include <cstdint>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
}

namespace game {

// The four one-time tutorial steps: press the battle button, a hint in the first battle, a hint
// on the first return home, a pointer on the first visit to the factory. A step is shown only
// while its flag is 0; the flags are saved, so each step shows once per installation. Nothing of
// the tutorial takes a tap: the buttons it points at stay pressable beneath it.
class TutView : public BaseView {
public:
    engine::Ref<engine::ui::Text> text1;  // dialog title
    engine::Ref<engine::ui::Text> text2;  // dialog text
    engine::Ref<engine::GameObject> hand1;
    engine::Ref<engine::GameObject> hand2;
    engine::Ref<engine::GameObject> hand3;
    engine::Ref<engine::GameObject> hand4;
    engine::Ref<engine::GameObject> dialog;
    std::int32_t finishTut1 = 0;
    std::int32_t finishTut2 = 0;
    std::int32_t finishTut3 = 0;
    std::int32_t finishTut4 = 0;

    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}

    // The step flags, from "Tut1" to "Tut4" (when the saved progress is loaded).
    void LoadFlags();
    // The game reached the moment of step `step` (1: the start-up, 3: the way home). Step 1 shows
    // with the tab bar hidden until the first battle, or the tab bar shows when it is done; step 3
    // shows while its flag is 0.
    void Reach(int step);

    // Step 1 (the view is shown by the caller); it ends when the battle button is pressed.
    void ShowTut1();
    // Step 2: two seconds into the first battle, a hint for three seconds.
    engine::Routine ShowTut2IE();
    void ShowTut2();
    // Step 3: the first return home, for three seconds.
    void ShowTut3();
    // Step 4: the pointer alone on the first visit to the factory, for three seconds.
    void ShowTut4();
    engine::Routine DisTut2IE();
    engine::Routine DisTut3IE();
    engine::Routine DisTut4IE();

private:
    // The dialog with the title and `textKey` (none: no dialog) and only `hand` of the pointers.
    void Point(const char* textKey, const engine::Ref<engine::GameObject>& hand);
    // Steps 2 to 4 close after their time: the view hides and the step's flag is set and saved.
    engine::Routine CloseStep(std::int32_t TutView::*flag, std::string_view key);
};

// The tutorial's widgets: the dialog and the four pointers, none of which takes a tap.
void BuildTutView(TutView& view, engine::Transform& panel);

}  // namespace game
