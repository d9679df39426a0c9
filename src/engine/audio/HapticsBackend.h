#pragma once
#include "engine/audio/HapticType.h"

namespace engine {

// Where haptic presets are felt (a phone's vibrator, a game controller's rumble). Installed
// through Haptics::Install; every call comes from the engine thread.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticType type) = 0;
};

}  // namespace engine
