#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A stand-alone button with a countdown of its own: a press starts it (or adds five minutes to
// a running one), and its text counts down in scaled time. The countdown changes nothing else.
class BoostButton : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timerText;  // shown only while the countdown runs
    float timer = 0.f;                        // seconds left
    float cowntDownTimer = 0.f;               // length of a freshly started countdown

    void Awake() override;
    void Update() override;
    // Starts the countdown, or extends a running one by 300 s.
    void ActiveTimer();
    // 300 s more, without showing or starting the countdown.
    void AddMoreMinutes();

    bool IsActive() const { return activeTimer; }

private:
    static constexpr float kMoreSeconds = 300.f;
    void ShowTimerText(bool shown);

    bool activeTimer = false;
    std::int32_t shownSeconds_ = -1;  // what the text shows, so a frame rewrites it only on a change
};

}  // namespace game
