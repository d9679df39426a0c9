#pragma once
// The state of one value animation, shared by its handles and the TweenSystem. Internal to tween/.
#include <cstdint>
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TweenCore {
    // What the animation writes.
    enum class Channel : uint8_t { Float, Int, LocalScale, PositionY, LocalPositionY };
    enum class Phase : uint8_t { Waiting, Running, Completed, Killed };

    Channel channel = Channel::Float;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    Ref<Transform> transform;  // the transform channels write it
    int dims = 1;
    double endValue[3] = {0, 0, 0};

    // Settings.
    float duration = 0.f;
    float delay = 0.f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    bool realClock = false;
    bool hasTarget = false;
    Ref<Object> target;
    Ref<GameObject> targetObject;  // the target itself, or the object of a component target
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Run state.
    Phase phase = Phase::Waiting;
    int bornFrame = 0;
    double delayElapsed = 0;
    double elapsed = 0;
    double from[3] = {0, 0, 0};
    double to[3] = {0, 0, 0};

    bool finished() const { return phase == Phase::Completed || phase == Phase::Killed; }
    // False once the target (or the written transform) is destroyed or being destroyed.
    bool TargetAlive() const;
    // Advances by dt seconds of this animation's clock.
    void Advance(double dt);
    // Jumps to the final value and completes (finite loops only).
    void Complete();
    // Ends without callbacks.
    void Stop();
    bool MatchesTarget(const Object* o) const;
    int CompletedLoops() const;
    // Drops the callbacks and references of a finished animation. Only the system calls it, when
    // no callback of this animation can be running.
    void Release();

private:
    bool Startup();
    bool Write(double position);
    double FinalPosition() const;
    double PositionAt(double t) const;
    bool CallUpdate();
    void Finish(Phase how);
};

}  // namespace engine
