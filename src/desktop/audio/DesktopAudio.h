#pragma once

namespace desktop {

// Installs the SDL_mixer sound backend (every clip synthesised at start-up) as the engine's
// AudioBackend and the game-controller rumble as its HapticsBackend. Without an audio device (or
// with SDL_AUDIODRIVER=dummy or disk) the game still starts, quietly. Returns true when a sound
// device is open. Calling it again while installed changes nothing.
bool InstallAudio();
// Puts the engine's null backends back and closes the device.
void UninstallAudio();
// Pauses every playing sound while the application is paused (minimised), and resumes.
void SuspendAudio(bool suspended);

}  // namespace desktop
