#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
struct TweenCore;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back from the end value to the start value
};

// A running value animation, made by Tweens (Tweens::To, Tweens::Scale, ...). This is a handle:
// copies refer to the same animation, and a handle stays safe to use after its animation has
// ended (completed, killed, or its target destroyed); every call on it then does nothing.
//
// Timing: the animation advances in the animation phase of the frame by the scaled frame time (or
// the real one after SetUpdate(true)). One made during a frame first advances on the next frame,
// so it takes exactly its duration, like a routine's wait. The start value is read when the
// animation starts, after its delay.
class Tween {
public:
    Tween() = default;

    // Chainable settings. The default ease is OutQuad, as in the common library.
    Tween& SetEase(Ease ease);
    // `loops` runs of the duration each; -1 loops for ever, 0 counts as 1. The delay comes once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value is an offset, added to the start value read when the animation starts.
    Tween& SetRelative(bool relative = true);
    // True: advance by real (unscaled) time, unaffected by the time scale.
    Tween& SetUpdate(bool independentOfTimeScale);
    // Ties the animation to a scene object or component: once that is destroyed the animation ends
    // without calling its callbacks. Tweens::Kill(target) finds it. Transform animations are tied
    // to their transform already.
    Tween& SetTarget(Object* target);
    // Called once, after the last step has been written.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every step written (not while the delay runs).
    Tween& OnUpdate(std::function<void()> callback);

    // Stops the animation where it stands, without its completion callback. With complete = true
    // it first jumps to its final value and calls OnComplete; an endless animation cannot be
    // completed and is only stopped (as in the common library).
    void Kill(bool complete = false);

    // Still running or waiting for its delay.
    bool IsActive() const;
    // Ended by reaching its end (or by Kill(true)).
    bool IsComplete() const;
    // Whole loops run so far.
    int CompletedLoops() const;

    // Both handles refer to the same animation (two empty handles are equal).
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

private:
    friend class Tweens;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
