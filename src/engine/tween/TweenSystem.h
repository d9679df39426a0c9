#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct TweenCore;

// Advances every value animation in the animation phase of the frame. The engine holds one; the
// Tweens facade finds it through Engine::Current()->GetSystem<TweenSystem>().
class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void OnAnimations() override;

    // Used by Tweens.
    void Add(std::shared_ptr<TweenCore> tween);
    // Ends every animation whose target is `target` (or a component of it, when it is a game
    // object). Returns how many were running.
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    // Animations running or waiting for their delay.
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    double lastTime_;
    double lastRealTime_;
};

}  // namespace engine
