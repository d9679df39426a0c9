/*
 * Moves the clocks in TimeState on by one frame, either running or paused.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() { s() = TimeState{}; }

void Time::Advance(double realDelta) {
    TimeState& s = Time::s();
    // The cap comes before scaling: 0.5 s under a cap of 0.25 and a scale of 2 adds 0.25 to
    // unscaledTime and 0.5 to time.
    realDelta = std::clamp(realDelta, 0.0, static_cast<double>(s.maximumDeltaTime));
    s.unscaledDeltaTime = realDelta;
    s.deltaTime = realDelta * static_cast<double>(s.timeScale);
    s.unscaledTime += realDelta;
    s.playingUnscaledTime += realDelta;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::AdvancePaused(double realDelta) {
    TimeState& s = Time::s();
    realDelta = std::clamp(realDelta, 0.0, static_cast<double>(s.maximumDeltaTime));
    s.unscaledDeltaTime = realDelta;
    s.deltaTime = 0.0;
    s.unscaledTime += realDelta;
    ++s.frameCount;
}

}  // namespace engine
