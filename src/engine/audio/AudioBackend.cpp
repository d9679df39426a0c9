/*
 * Owns the process's one audio backend and moves sounding sources across when it is replaced.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Installed(); }

AudioBackend* AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Both backends must be alive here: the old one is asked what still sounds, and the next
    // assignment destroys it.
    AudioSource::MoveSounding(*Installed(), *backend);
    Installed() = std::move(backend);
    return Installed().get();
}

}  // namespace engine
