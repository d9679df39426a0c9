#pragma once
#include <cstdint>
#include <optional>

#include "engine/input/Input.h"

namespace desktop {

// The engine key for an SDL key code (SDL_Keycode), or nullopt for keys the game does not know.
// Escape and the Android back key (AC Back) both arrive as Escape; the keypad's digits and Enter
// count as the main ones.
std::optional<engine::KeyCode> MapSdlKey(int32_t sdlKey);

}  // namespace desktop
