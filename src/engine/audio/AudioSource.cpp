#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (started_) AudioBackend::Current().SetVolume(GetInstanceID(), HeardVolume());
}

void AudioSource::SetMute(bool mute) {
    if (mute_ == mute) return;
    mute_ = mute;
    if (started_) AudioBackend::Current().SetVolume(GetInstanceID(), HeardVolume());
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('{}')", gameObject() ? gameObject()->name : std::string());
        return;
    }
    if (clip.empty()) return;
    started_ = true;
    AudioBackend::Current().Play(GetInstanceID(), clip, HeardVolume(), loop);
}

void AudioSource::Stop() {
    if (!started_) return;
    started_ = false;
    AudioBackend::Current().Stop(GetInstanceID());
}

bool AudioSource::isPlaying() const { return started_ && AudioBackend::Current().IsPlaying(GetInstanceID()); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
