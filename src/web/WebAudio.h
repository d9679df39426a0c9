#pragma once

namespace web {

// The page's sound and haptics: the desktop's SDL_mixer backend (every clip synthesised), whose
// SDL audio device is the page's Web Audio context, and the phone's vibrator (the browser's
// vibration call, where there is one) for the haptic presets. Installed after the page's first
// gesture: a browser lets a page start sound only then. What the scene already plays goes on.
void InstallWebAudio();
void UninstallWebAudio();
// Pauses every playing sound while the tab is hidden, and resumes.
void SuspendWebAudio(bool suspended);

}  // namespace web
