#pragma once

namespace engine {

// Haptic presets, as the common mobile haptics libraries name them.
enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

// A rumble a backend can play for a preset: strengths 0..1 of the low- and high-frequency motors
// and a length. Phones play their own patterns; controllers and tests use these.
struct HapticPattern {
    float lowFrequency;
    float highFrequency;
    int durationMs;
};

}  // namespace engine
