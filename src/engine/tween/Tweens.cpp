/*
 * Builds animations and hands them to the current engine's TweenSystem, which advances them from a
 * later frame on. Each maker finds the system first, fills a TweenCore, adds it and returns a
 * handle made from the same core. The ending and query calls forward to the system and answer 0 or
 * false when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// A null `operation` keeps a failed lookup silent; the ending and query calls use this, since
// without a system there is nothing to end or count.
TweenSystem* System(const char* operation) {
    Engine* e = Engine::Current();
    TweenSystem* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    if (!s && operation) Debug::LogError("[Tween] {}: the engine has no TweenSystem; nothing is animated", operation);
    return s;
}

std::shared_ptr<TweenCore> NewCore(TweenCore::Channel channel, float duration) {
    auto core = std::make_shared<TweenCore>();
    core->channel = channel;
    core->duration = duration;
    // The system skips a core during the frame it was born in, so settings chained onto the handle
    // right after creation are in place before the first step.
    core->bornFrame = Time::frameCount();
    return core;
}

std::shared_ptr<TweenCore> TransformTween(const char* operation, Transform* transform, TweenCore::Channel channel,
                                          Vector3 end, int dims, float duration) {
    TweenSystem* s = System(operation);
    // The null core becomes an empty handle in the callers.
    if (!s) return nullptr;
    if (!transform) {
        Debug::LogError("[Tween] {}: the transform is null; nothing is animated", operation);
        return nullptr;
    }
    auto core = NewCore(channel, duration);
    core->transform = transform;
    core->dims = dims;
    core->endValue[0] = end.x;
    core->endValue[1] = end.y;
    core->endValue[2] = end.z;
    // The transform is its own target, so the animation ends with it, and Kill finds it by the
    // transform or by its game object.
    core->hasTarget = true;
    core->target = transform;
    core->targetObject = transform->gameObject();
    s->Add(core);
    return core;
}

}  // namespace

// No target is set here, so the death of an object used by the getter or setter does not end the
// animation unless the handle is given a target.
Tween Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    TweenSystem* s = System("To");
    if (!s) return {};
    auto core = NewCore(TweenCore::Channel::Float, duration);
    core->getFloat = std::move(getter);
    core->setFloat = std::move(setter);
    core->endValue[0] = endValue;
    // Passed as a copy because the handle below still needs the core.
    s->Add(core);
    return Tween(std::move(core));
}

Tween Tweens::ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    TweenSystem* s = System("To");
    if (!s) return {};
    auto core = NewCore(TweenCore::Channel::Int, duration);
    core->getInt = std::move(getter);
    core->setInt = std::move(setter);
    // The core computes in double, which holds an int exactly; rounding happens at each write.
    // Halfway from 0 to 5 is 2.5, which is set as 2.
    core->endValue[0] = endValue;
    s->Add(core);
    return Tween(std::move(core));
}

Tween Tweens::Scale(Transform* transform, Vector3 endValue, float duration) {
    return Tween(TransformTween("Scale", transform, TweenCore::Channel::LocalScale, endValue, 3, duration));
}

Tween Tweens::Scale(Transform* transform, float uniformEndValue, float duration) {
    return Scale(transform, Vector3(uniformEndValue, uniformEndValue, uniformEndValue), duration);
}

Tween Tweens::MoveY(Transform* transform, float endY, float duration) {
    // The end travels in the x slot, because a channel with one dimension reads only endValue[0].
    return Tween(TransformTween("MoveY", transform, TweenCore::Channel::PositionY, Vector3(endY, 0.f, 0.f), 1, duration));
}

Tween Tweens::LocalMoveY(Transform* transform, float endY, float duration) {
    return Tween(TransformTween("LocalMoveY", transform, TweenCore::Channel::LocalPositionY, Vector3(endY, 0.f, 0.f), 1,
                                duration));
}

// With `complete`, finite animations jump to their final value and call onComplete, while endless
// ones just stop; both are counted.
int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* s = System(nullptr);
    return s ? s->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenSystem* s = System(nullptr);
    return s ? s->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenSystem* s = System(nullptr);
    return s && s->IsTweening(target);
}

// Leaves out animations whose target has died, even before the next step has marked them as ended.
int Tweens::ActiveCount() {
    TweenSystem* s = System(nullptr);
    return s ? s->ActiveCount() : 0;
}

}  // namespace engine
