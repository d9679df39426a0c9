/*
 * Forwards the calls on a handle to the animation core that its copies share. Setters check first
 * that the core exists and has not finished, and return the handle either way, so a chain of
 * settings also works on an empty or ended one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
bool Open(const std::shared_ptr<TweenCore>& core) { return core && !core->finished(); }
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (Open(core_)) core_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Open(core_)) {
        // Any negative count becomes -1 for endless, so -5 gives -1, and 0 gives 1.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once the animation has left the waiting phase, a new delay is ignored.
    if (Open(core_) && core_->phase == TweenCore::Phase::Waiting) core_->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // The end value is resolved when the animation starts; later changes would mean nothing.
    if (Open(core_) && core_->phase == TweenCore::Phase::Waiting) core_->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (Open(core_)) core_->realClock = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (!Open(core_)) return *this;
    core_->hasTarget = target != nullptr;
    core_->target = target;
    // The target may be the scene object itself or a component, whose owner is then used. A null
    // target fails both casts and clears the tie.
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    core_->targetObject = go;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Open(core_)) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Open(core_)) core_->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!Open(core_)) return;
    if (complete)
        core_->Complete();
    else
        core_->Stop();
}

bool Tween::IsActive() const { return Open(core_) && core_->TargetAlive(); }

// Does not use Open, which is false for an animation that has finished.
bool Tween::IsComplete() const { return core_ && core_->phase == TweenCore::Phase::Completed; }

int Tween::CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

}  // namespace engine
