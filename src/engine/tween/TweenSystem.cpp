#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {

// Ends every running animation `matches` picks (completing it or stopping it) and returns how many
// there were. Completion callbacks may add animations; those are left alone.
template <class Match>
int EndMatching(const std::vector<std::shared_ptr<TweenCore>>& tweens, bool complete, Match&& matches) {
    int count = 0;
    const size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = tweens[i].get();
        if (t->finished() || !matches(*t)) continue;
        ++count;
        if (complete)
            t->Complete();
        else
            t->Stop();
    }
    return count;
}

}  // namespace

TweenSystem::TweenSystem() : lastTime_(Time::timeAsDouble()), lastRealTime_(Time::unscaledTimeAsDouble()) {}

TweenSystem::~TweenSystem() {
    // Handles may outlive the engine; they then read as ended.
    for (auto& t : tweens_) {
        t->Stop();
        t->Release();
    }
}

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) { tweens_.push_back(std::move(tween)); }

void TweenSystem::OnAnimations() {
    // The clocks' own double sums, so animations and timed waits agree to the frame.
    const double now = Time::timeAsDouble();
    const double realNow = Time::unscaledTimeAsDouble();
    const double dt = std::max(0.0, now - lastTime_);
    const double realDt = std::max(0.0, realNow - lastRealTime_);
    lastTime_ = now;
    lastRealTime_ = realNow;
    const int frame = Time::frameCount();

    // Callbacks may add animations (they go to the end and wait for the next frame) or end any
    // animation (it is only marked here); nothing is removed until the pass is over. Cores are
    // reached through raw pointers because the vector may grow meanwhile.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = tweens_[i].get();
        if (t->finished() || t->bornFrame == frame) continue;
        t->Advance(t->realClock ? realDt : dt);
    }
    // Releasing runs the destructors of captured values, which may reach back here.
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i]->finished()) tweens_[i]->Release();
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->finished(); });
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return EndMatching(tweens_, complete, [target](const TweenCore& t) { return t.MatchesTarget(target); });
}

int TweenSystem::KillAll(bool complete) {
    return EndMatching(tweens_, complete, [](const TweenCore&) { return true; });
}

bool TweenSystem::IsTweening(const Object* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<TweenCore>& t) {
        return !t->finished() && t->MatchesTarget(target) && t->TargetAlive();
    });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
        return !t->finished() && t->TargetAlive();
    }));
}

}  // namespace engine
