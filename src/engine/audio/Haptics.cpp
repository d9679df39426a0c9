#include "engine/audio/Haptics.h"

#include "engine/audio/NullHapticsBackend.h"
#include "engine/core/Context.h"

namespace engine {

namespace {
// The process's vibration device, when one is installed.
std::unique_ptr<HapticsBackend>& Installed() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}

// Until then each engine records its calls in a null backend of its own.
struct UnfeltHaptics {
    NullHapticsBackend backend;
};
}  // namespace

void Haptics::Play(HapticType type) { Current().Play(type); }

HapticsBackend& Haptics::Current() {
    if (HapticsBackend* installed = Installed().get()) return *installed;
    return Context::Current().Get<UnfeltHaptics>().backend;
}

HapticsBackend* Haptics::Install(std::unique_ptr<HapticsBackend> backend) {
    HapticsBackend& to = backend ? *backend : Context::Current().Get<UnfeltHaptics>().backend;
    Installed() = std::move(backend);
    return &to;
}

HapticPattern Haptics::Pattern(HapticType type) {
    // Short, distinct taps; the impacts grow in strength, the notifications are a little longer.
    switch (type) {
        // The fields are low-frequency strength, high-frequency strength and milliseconds:
        // Selection leaves the low motor still and runs the high one at a quarter for 15 ms.
        case HapticType::Selection: return {0.0f, 0.25f, 15};
        case HapticType::Success: return {0.3f, 0.6f, 60};
        case HapticType::Warning: return {0.5f, 0.5f, 80};
        case HapticType::Failure: return {0.8f, 0.4f, 120};
        case HapticType::LightImpact: return {0.15f, 0.35f, 20};
        case HapticType::MediumImpact: return {0.4f, 0.6f, 35};
        case HapticType::HeavyImpact: return {0.8f, 0.8f, 50};
    }
    // Reached only by a value outside the enum, which gets no rumble.
    return {0.f, 0.f, 0};
}

const char* Haptics::Name(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "?";
}

}  // namespace engine
