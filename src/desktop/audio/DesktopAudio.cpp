/*
 * Installs and removes the desktop sound and rumble backends as a pair. `installed` remembers the
 * mixer backend, and comparing it with the engine's current one keeps suspending and removal away
 * from a backend put in by other code.
 */
#include "desktop/audio/DesktopAudio.h"

#include <memory>

#include "desktop/audio/ControllerHaptics.h"
#include "desktop/audio/MixerAudioBackend.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Haptics.h"

namespace desktop {

namespace {
MixerAudioBackend* installed = nullptr;
}

bool InstallAudio() {
    if (!installed || &engine::AudioBackend::Current() != installed) {
        installed = static_cast<MixerAudioBackend*>(engine::AudioBackend::Install(std::make_unique<MixerAudioBackend>()));
        engine::Haptics::Install(std::make_unique<ControllerHaptics>());
    }
    // On false the backends stay installed all the same.
    return installed->device().isOpen();
}

void UninstallAudio() {
    if (installed && &engine::AudioBackend::Current() == installed) {
        engine::AudioBackend::Install(nullptr);
        engine::Haptics::Install(nullptr);
    }
    installed = nullptr;
}

void SuspendAudio(bool suspended) {
    if (installed && &engine::AudioBackend::Current() == installed) installed->Suspend(suspended);
}

}  // namespace desktop
