/*
 * Runs a countdown frame by frame while activeTimer is set, rewriting the label only when the
 * whole second changes. The label is hidden one Update after the time runs out.
 */
#include "game/ui/BoostButton.h"

#include "engine/math/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/progression/Common.h"

namespace game {

void BoostButton::ShowTimerText(bool shown) {
    if (timerText) timerText->gameObject()->SetActive(shown);
}

void BoostButton::Awake() {
    activeTimer = false;
    timer = 0.f;
    ShowTimerText(false);
}

void BoostButton::Update() {
    if (!activeTimer) return;
    if (timer > 0.f) {
        timer -= engine::Time::deltaTime();
        const std::int32_t seconds = engine::FloorToInt(timer);
        if (timerText && seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            timerText->text = Common::ConvertTimer(timer);
        }
    } else {
        timer = 0.f;
        ShowTimerText(false);
        activeTimer = false;
    }
}

void BoostButton::ActiveTimer() {
    ShowTimerText(true);
    // Forces the next running frame to write the text, even if the whole second equals the one
    // last shown.
    shownSeconds_ = -1;
    if (activeTimer) {
        // With 40 s left, a press gives 340 s.
        timer += kMoreSeconds;
    } else {
        activeTimer = true;
        timer = cowntDownTimer;
    }
}

void BoostButton::AddMoreMinutes() { timer += kMoreSeconds; }

}  // namespace game
