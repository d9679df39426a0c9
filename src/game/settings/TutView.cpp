/*
 * Runs the tutorial steps. Steps 2 to 4 open the view, light one hand and start a coroutine that
 * closes the step three seconds later and marks it done in a flag and in PlayerPrefs; step 1 only
 * sets the dialog and its hand.
 */
#include "game/settings/TutView.h"

#include "engine/settings/PlayerPrefs.h"
#include "game/core/SaveKey.h"
#include "game/ui/ViewText.h"

namespace game {

namespace {

constexpr float kTut2Delay = 2.f;  // seconds of scaled time into the first battle
constexpr float kStepTime = 3.f;   // seconds of scaled time steps 2 to 4 stay

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// The hand is matched by address, so pass one of the four members: a copy would leave all of them
// off. A null key hides the dialog but still lights the hand.
void TutView::Point(const char* textKey, const engine::Ref<engine::GameObject>& hand) {
    SetActive(dialog, textKey != nullptr);
    if (textKey) {
        SetLabelKey(text1, "TUT_TITLE");
        SetLabelKey(text2, textKey);
    }
    for (const auto* h : {&hand1, &hand2, &hand3, &hand4}) SetActive(*h, h == &hand);
}

void TutView::ShowTut1() { Point("TUT0", hand1); }

engine::Routine TutView::ShowTut2IE() {
    co_await engine::WaitForSeconds(kTut2Delay);
    ShowView();
    Point("TUT1", hand2);
    StartCoroutine(DisTut2IE());
}

void TutView::ShowTut2() { StartCoroutine(ShowTut2IE()); }

void TutView::ShowTut3() {
    ShowView();
    Point("TUT2", hand3);
    StartCoroutine(DisTut3IE());
}

void TutView::ShowTut4() {
    ShowView();
    Point(nullptr, hand4);
    StartCoroutine(DisTut4IE());
}

engine::Routine TutView::DisTut2IE() { return CloseStep(&TutView::finishTut2, SaveKey::Tut2); }
engine::Routine TutView::DisTut3IE() { return CloseStep(&TutView::finishTut3, SaveKey::Tut3); }
engine::Routine TutView::DisTut4IE() { return CloseStep(&TutView::finishTut4, SaveKey::Tut4); }

// The flag stays 0 during the wait; for step 2 it turns 1 about 2 + 3 = 5 seconds after the
// routine starts.
engine::Routine TutView::CloseStep(std::int32_t TutView::*flag, std::string_view key) {
    co_await engine::WaitForSeconds(kStepTime);
    HideView();
    this->*flag = 1;
    engine::PlayerPrefs::SetInt(key, 1);
}

}  // namespace game
