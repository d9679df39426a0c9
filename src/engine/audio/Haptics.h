#pragma once
#include <memory>

#include "engine/audio/HapticType.h"
#include "engine/audio/HapticsBackend.h"

namespace engine {

// Plays haptic presets on the installed backend (until one is, each engine's own
// NullHapticsBackend).
// Whether the player wants vibration is the game's setting, checked before calling.
class Haptics {
public:
    static void Play(HapticType type);

    static HapticsBackend& Current();
    // Installs a backend and returns it; null puts the engine's null backend back. The previous
    // backend is destroyed.
    static HapticsBackend* Install(std::unique_ptr<HapticsBackend> backend);

    static HapticPattern Pattern(HapticType type);
    static const char* Name(HapticType type);
};

}  // namespace engine
