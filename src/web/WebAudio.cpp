/*
 * Swaps a mixer audio backend and a vibrator haptics backend into the engine's global slots, and
 * takes both out together. A file-level pointer remembers the mixer and is compared with the
 * engine's current backend before use. Suspending or uninstalling therefore leaves a backend
 * installed by other code alone.
 */
#include "web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "desktop/audio/MixerAudioBackend.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsBackend.h"
#include "engine/log/Debug.h"

// src/web/library.js: brings in what SDL's Web Audio backend calls.
extern "C" void td_web_link_sdl_audio();

namespace web {

namespace {

EM_JS(void, Vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

// A haptic preset as one buzz of the vibrator, as long as the preset.
class VibrationHaptics final : public engine::HapticsBackend {
public:
    void Play(engine::HapticType type) override {
        const engine::HapticPattern p = engine::Haptics::Pattern(type);
        // The browser call takes a duration only, so strength is dropped; a pattern with both
        // frequencies at zero stays still.
        if (p.durationMs > 0 && std::max(p.lowFrequency, p.highFrequency) > 0.f) Vibrate(p.durationMs);
    }
};

// Not owned here. Another install may have replaced the object, so compare it with the current
// backend before dereferencing.
desktop::MixerAudioBackend* installed = nullptr;

}  // namespace

void InstallWebAudio() {
    if (installed && &engine::AudioBackend::Current() == installed) return;
    td_web_link_sdl_audio();
    installed = static_cast<desktop::MixerAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<desktop::MixerAudioBackend>()));
    engine::Haptics::Install(std::make_unique<VibrationHaptics>());
    if (!installed->device().isOpen()) engine::Debug::LogWarning("[WebAudio] no sound device; the game plays quietly");
}

void UninstallWebAudio() {
    if (installed && &engine::AudioBackend::Current() == installed) {
        engine::AudioBackend::Install(nullptr);
        engine::Haptics::Install(nullptr);
    }
    installed = nullptr;
}

void SuspendWebAudio(bool suspended) {
    if (installed && &engine::AudioBackend::Current() == installed) installed->Suspend(suspended);
}

}  // namespace web
