/*
 * Runs one value animation from its delay to its end. Advance is the per-frame path: it checks the
 * targets, uses up the delay, lets Startup read the start value, then writes the eased value and
 * calls the callbacks; Complete jumps straight to the final value. User code runs through Guarded,
 * whose false result tells the caller to stop at once, because the callback may have ended the
 * animation or thrown. The phase goes from Waiting to Running and ends as Completed or Killed.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/log/Debug.h"

namespace engine {

namespace {

// The same tolerance as the routines' timed waits, so a 1 s animation and a 1 s wait end together.
constexpr double kEps = 1e-7;

// The walk goes up to the root because destroying a parent also ends animations on its children.
bool ChainAlive(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->IsDestroying()) return false;
    return true;
}

// Nearest integer with halves to even (the default rounding mode), clamped to the int range.
int RoundToNearestInt(double v) {
    // NaN and out-of-range values are handled apart because casting them to int is undefined.
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Runs user code of an animation; returns whether the animation still runs. An exception is
// logged (`unknown` names one that is not a std::exception) and ends the animation.
template <class F> bool Guarded(TweenCore& core, F&& f,
                                const char* unknown = "[Tween] unknown exception in a value animation callback") {
    try {
        f();
        return !core.finished();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(unknown);
    }
    // Stop changes nothing once the phase is final, so an exception from the completion callback
    // leaves the animation Completed.
    core.Stop();
    return false;
}

}  // namespace

bool TweenCore::TargetAlive() const {
    // hasTarget separates "never tied to an object" from "tied to one that is gone"; a null target
    // alone could mean either.
    if (hasTarget) {
        const Object* o = target.get();
        const GameObject* go = targetObject.get();
        if (!o || o->IsDestroying() || !go || !ChainAlive(go)) return false;
    }
    if (channel == Channel::LocalScale || channel == Channel::PositionY || channel == Channel::LocalPositionY) {
        const Transform* t = transform.get();
        if (!t || !ChainAlive(t->gameObject())) return false;
    }
    return true;
}

bool TweenCore::MatchesTarget(const Object* o) const {
    // The test of o keeps a null argument from matching a target that has become null.
    return hasTarget && o && (target.get() == o || targetObject.get() == o);
}

int TweenCore::CompletedLoops() const {
    if (phase == Phase::Completed) return loops > 0 ? loops : 1;
    if (phase == Phase::Waiting || duration <= 0.f) return 0;
    // With a duration of 0.5 and 1.2 elapsed this gives floor(2.4) = 2. The tolerance counts a
    // loop that rounding left just short of its end.
    const double n = std::floor((elapsed + kEps) / duration);
    return static_cast<int>(loops > 0 ? std::min(n, static_cast<double>(loops)) : n);
}

void TweenCore::Advance(double dt) {
    if (finished()) return;
    if (!TargetAlive()) {
        Stop();
        return;
    }
    if (phase == Phase::Waiting) {
        delayElapsed += dt;
        if (delayElapsed + kEps < delay) return;
        // With a delay of 0.5 and 0.7 waited, 0.2 goes to the animation. The tolerance can let the
        // delay end slightly early, and max keeps that from giving a negative step.
        dt = std::max(0.0, delayElapsed - delay);  // the rest of this frame runs the animation
        if (!Startup()) return;
    }
    elapsed += dt;
    // A duration of zero or less is done on its first step, even with endless loops, which also
    // keeps PositionAt from dividing by zero.
    const bool done = duration <= 0.f || (loops > 0 && elapsed + kEps >= static_cast<double>(loops) * duration);
    // The last value is written before the callbacks run, and an update callback that kills the
    // animation here prevents its completion.
    if (!Write(done ? FinalPosition() : PositionAt(elapsed))) return;
    if (!CallUpdate()) return;
    if (done) Finish(Phase::Completed);
}

void TweenCore::Complete() {
    if (finished()) return;
    if (loops < 0 || !TargetAlive()) {
        Stop();
        return;
    }
    // The start value is needed even when the delay is skipped: a relative end is added to it, and
    // an even number of Yoyo loops ends on it.
    if (phase == Phase::Waiting && !Startup()) return;
    if (!Write(FinalPosition())) return;
    Finish(Phase::Completed);
}

void TweenCore::Stop() {
    if (!finished()) phase = Phase::Killed;
}

void TweenCore::Release() {
    // Callbacks may hold a Tween handle to this same core; dropping them breaks that ownership
    // cycle.
    getFloat = nullptr;
    setFloat = nullptr;
    getInt = nullptr;
    setInt = nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
    transform = nullptr;
    target = nullptr;
    targetObject = nullptr;
}

bool TweenCore::Startup() {
    double current[3] = {0, 0, 0};
    // transform is used here without a null check, so callers must have passed TargetAlive first,
    // as Advance and Complete do.
    const bool ok = Guarded(*this, [&] {
        switch (channel) {
            case Channel::Float: current[0] = getFloat ? getFloat() : 0.f; break;
            case Channel::Int: current[0] = getInt ? getInt() : 0; break;
            case Channel::LocalScale: {
                const Vector3 s = transform->localScale();
                current[0] = s.x;
                current[1] = s.y;
                current[2] = s.z;
                break;
            }
            case Channel::PositionY: current[0] = transform->position().y; break;
            case Channel::LocalPositionY: current[0] = transform->localPosition().y; break;
        }
    });
    // Returning before the phase is set keeps a getter that killed the animation from having it
    // revived as Running.
    if (!ok) return false;
    for (int i = 0; i < dims; ++i) {
        from[i] = current[i];
        to[i] = relative ? current[i] + endValue[i] : endValue[i];
    }
    phase = Phase::Running;
    return true;
}

double TweenCore::FinalPosition() const {
    const int last = (loops > 0 ? loops : 1) - 1;
    // Two Yoyo loops end at 0.0, the start value; three end at 1.0.
    return loopType == LoopType::Yoyo && last % 2 == 1 ? 0.0 : 1.0;
}

double TweenCore::PositionAt(double t) const {
    // At t = 0.8 with a duration of 0.5, loop is 1 and p is 0.6; Yoyo turns that odd loop round to
    // 0.4. The duration must be above zero.
    const double loop = std::floor(t / duration);
    double p = (t - loop * duration) / duration;
    p = std::clamp(p, 0.0, 1.0);
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) p = 1.0 - p;
    return p;
}

bool TweenCore::Write(double position) {
    double v[3] = {0, 0, 0};
    const double e = EvaluateEase(ease, position);
    for (int i = 0; i < dims; ++i) {
        // The ends are written exactly; in between the curve may overshoot (Back).
        v[i] = position >= 1.0 ? to[i] : position <= 0.0 ? from[i] : from[i] + (to[i] - from[i]) * e;
    }
    return Guarded(*this, [&] {
        Transform* t = transform.get();
        switch (channel) {
            case Channel::Float:
                if (setFloat) setFloat(static_cast<float>(v[0]));
                break;
            case Channel::Int:
                if (setInt) setInt(RoundToNearestInt(v[0]));
                break;
            case Channel::LocalScale:
                if (t) t->SetLocalScale({static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
                break;
            case Channel::PositionY:
                if (t) {
                    // The position is read afresh for each step, so x and z moved by other code
                    // are kept.
                    Vector3 p = t->position();
                    p.y = static_cast<float>(v[0]);
                    t->SetPosition(p);
                }
                break;
            case Channel::LocalPositionY:
                if (t) {
                    Vector3 p = t->localPosition();
                    p.y = static_cast<float>(v[0]);
                    t->SetLocalPosition(p);
                }
                break;
        }
    });
}

bool TweenCore::CallUpdate() {
    if (!onUpdate) return true;
    // Held outside the core while it runs, so the callback may replace it safely.
    std::function<void()> callback = std::move(onUpdate);
    onUpdate = nullptr;
    const bool running = Guarded(*this, callback);
    // A callback set during the call stays; otherwise the old one is put back for the next step.
    if (!onUpdate) onUpdate = std::move(callback);
    return running;
}

void TweenCore::Finish(Phase how) {
    // The phase is final before the callback runs, so inside it the animation already reads as
    // complete and killing it has no effect.
    phase = how;
    if (how != Phase::Completed || !onComplete) return;
    std::function<void()> callback = std::move(onComplete);
    onComplete = nullptr;
    Guarded(*this, callback, "[Tween] unknown exception in a value animation's completion");
}

}  // namespace engine
