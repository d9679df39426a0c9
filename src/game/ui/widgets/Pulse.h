#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game::widgets {

// Breathes the object's scale while it is active (an offer that wants to be noticed).
class Pulse : public engine::Component {
public:
    float scale = 1.08f;    // at the top of a breath
    float period = 0.45f;   // seconds of real time each way

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween tween_;
};

}  // namespace game::widgets
