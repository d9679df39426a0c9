#pragma once
#include "engine/core/Context.h"

namespace engine {

// Scaled and real clocks of the current frame. Headless the real clock is virtual: it advances
// by the fixed frame, so real-time waits pass without waiting.
struct TimeState {
    double deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0;
    double playingUnscaledTime = 0;  // the real time of the frames the game ran (not paused)
    float timeScale = 1.f;
    float maximumDeltaTime = 1.f / 3.f;
    int frameCount = 0;
};

class Time {
public:
    static float deltaTime() { return static_cast<float>(s().deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(s().unscaledDeltaTime); }
    static float time() { return static_cast<float>(s().time); }
    static double timeAsDouble() { return s().time; }
    static float unscaledTime() { return static_cast<float>(s().unscaledTime); }
    static double unscaledTimeAsDouble() { return s().unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s().unscaledTime); }
    // The real time of the frames the game ran: a paused application's frames are not in it.
    static double playingUnscaledTimeAsDouble() { return s().playingUnscaledTime; }
    static float timeScale() { return s().timeScale; }
    static void SetTimeScale(float scale) { s().timeScale = scale < 0.f ? 0.f : scale; }
    static float maximumDeltaTime() { return s().maximumDeltaTime; }
    static void SetMaximumDeltaTime(float v) { s().maximumDeltaTime = v; }
    static int frameCount() { return s().frameCount; }

    // Engine side.
    static void Reset();
    // A frame of a paused application: the real clock goes on, the scaled clock stands still.
    static void AdvancePaused(double realDelta);
    static void Advance(double realDelta);

private:
    static TimeState& s() { return Context::Current().Get<TimeState>(); }
};

}  // namespace engine
