/*
 * Computes a graphic's tint on demand from a stored fade: two colours, a start time and a
 * duration. Nothing is updated per frame; a zero duration means the tint is settled at to_.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

void Graphic::Awake() { rectTransform(); }

double Graphic::now() const { return realtime_ ? Time::unscaledTimeAsDouble() : Time::timeAsDouble(); }

Color Graphic::tint() const {
    // Also keeps the division below from dividing by zero.
    if (duration_ <= 0.f) return to_;
    const double t = (now() - start_) / duration_;
    if (t >= 1.0) return to_;
    return Color::Lerp(from_, to_, static_cast<float>(t < 0.0 ? 0.0 : t));
}

bool Graphic::fading() const { return duration_ > 0.f && (now() - start_) < duration_; }

void Graphic::SetTint(Color value) {
    from_ = to_ = value;
    duration_ = 0.f;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    // Read before the clock, colours and start change, so a fade that interrupts another continues
    // from the colour on screen.
    const Color current = tint();
    Color goal = current;
    if (useRGB) goal.r = target.r, goal.g = target.g, goal.b = target.b;
    if (useAlpha) goal.a = target.a;
    if (duration <= 0.f || current == goal || !gameObject()->activeInHierarchy()) {
        SetTint(goal);
        return;
    }
    // Must precede now(), which picks its clock by this flag.
    realtime_ = ignoreTimeScale;
    from_ = current;
    to_ = goal;
    start_ = now();
    duration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1.f, 1.f, 1.f, alpha), duration, ignoreTimeScale, true, false);
}

}  // namespace engine::ui
