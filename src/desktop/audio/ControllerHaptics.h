#pragma once
#include "engine/audio/HapticsBackend.h"

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace desktop {

// Haptic presets as a rumble of the first connected game controller (the preset's motor strengths
// and length from Haptics::Pattern). Without a controller it does nothing. A controller plugged in
// later is picked up at the next preset.
class ControllerHaptics final : public engine::HapticsBackend {
public:
    ControllerHaptics();
    ~ControllerHaptics() override;

    void Play(engine::HapticType type) override;
    bool hasController();

private:
    SDL_GameController* controller_ = nullptr;
    bool started_ = false;
};

}  // namespace desktop
