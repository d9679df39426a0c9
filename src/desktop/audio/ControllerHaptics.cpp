/*
 * Turns haptic presets into rumble on one game controller, which is looked for at the moment a
 * preset plays. Play goes through hasController, which keeps, drops or opens the controller as
 * needed.
 */
#include "desktop/audio/ControllerHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/audio/Haptics.h"
#include "engine/log/Debug.h"

namespace desktop {

ControllerHaptics::ControllerHaptics() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) engine::Debug::LogWarning("[ControllerHaptics] no game controller support: {}", SDL_GetError());
}

ControllerHaptics::~ControllerHaptics() {
    if (controller_) SDL_GameControllerClose(controller_);
    // SDL counts subsystem starts, so only a start that succeeded is given back, and the
    // controller is closed before it.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerHaptics::hasController() {
    if (!started_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    // The handle of an unplugged controller is closed first, so the search below can open another.
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    if (controller_) engine::Debug::Log("[ControllerHaptics] rumble on {}", SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : "a game controller");
    return controller_ != nullptr;
}

void ControllerHaptics::Play(engine::HapticType type) {
    if (!hasController()) return;
    const engine::HapticPattern p = engine::Haptics::Pattern(type);
    // Clamped first, as the cast needs a value that fits 16 bits: 0.5 gives 32767, 1.7 gives
    // 65535.
    auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xFFFF); };
    SDL_GameControllerRumble(controller_, motor(p.lowFrequency), motor(p.highFrequency), static_cast<Uint32>(std::max(0, p.durationMs)));
}

}  // namespace desktop
