/*
 * Turns play, stop, volume and mute into calls on the current backend, and keeps a list of the
 * started sources. Play adds a source to the list; Stop, disabling and destruction take it out.
 * MoveSounding reads that list to restart sounds on another backend. A one-shot clip that has
 * ended stays listed until Stop, so the backend must be asked what is still heard.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Context.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// The sources between a Play and its Stop, in the order they started. Engine thread only.
struct StartedSources {
    std::vector<AudioSource*> sources;
};
std::vector<AudioSource*>& Started() { return Context::Current().Get<StartedSources>().sources; }
}  // namespace

// The list holds raw pointers, so a destroyed source left in it would dangle in MoveSounding.
AudioSource::~AudioSource() { Forget(); }

void AudioSource::Forget() {
    auto& started = Started();
    started.erase(std::remove(started.begin(), started.end(), this), started.end());
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so it is turned into silence first.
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
    // Playing again while started restarts the clip but adds no second entry.
    if (!started_) Started().push_back(this);
    started_ = true;
    // Copies are kept because clip and loop may change during playback, and MoveSounding must
    // restart what was really playing.
    playingClip_ = clip;
    playingLoop_ = loop;
    AudioBackend::Current().Play(GetInstanceID(), playingClip_, HeardVolume(), playingLoop_);
}

void AudioSource::Stop() {
    if (!started_) return;
    started_ = false;
    Forget();
    AudioBackend::Current().Stop(GetInstanceID());
}

void AudioSource::MoveSounding(const AudioBackend& from, AudioBackend& to) {
    // A one-shot clip that has ended on the old backend stays ended.
    std::vector<AudioSource*> sounding;
    for (AudioSource* s : Started())
        if (from.IsPlaying(s->GetInstanceID())) sounding.push_back(s);
    for (AudioSource* s : sounding) to.Play(s->GetInstanceID(), s->playingClip_, s->HeardVolume(), s->playingLoop_);
}

bool AudioSource::isPlaying() const { return started_ && AudioBackend::Current().IsPlaying(GetInstanceID()); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Nothing resumes on enabling: the clip starts over if playOnAwake is set, else it stays silent.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
