#pragma once

namespace engine {

// Easing curves of value animations, named as in the common mobile tween library. Each maps the
// normalised time of one loop (0..1) to the fraction of the way from the start to the end value.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve at t (clamped to 0..1). Every curve gives exactly 0 at 0 and exactly 1 at 1; the Back
// curves overshoot in between.
double EvaluateEase(Ease ease, double t);

const char* EaseName(Ease ease);

}  // namespace engine
