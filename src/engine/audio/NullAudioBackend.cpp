/*
 * Simulates playback without sound: Play stores a voice with an end time, IsPlaying compares that
 * time with the clock, and every Play, Stop and SetVolume is logged. Clearing the log leaves the
 * voices playing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

void NullAudioBackend::Play(int source, std::string_view clip, float volume, bool loop) {
    auto it = lengths_.find(clip);
    const double length = it != lengths_.end() ? it->second : defaultClipLength;
    // Overwrites the source's previous voice. With a length of 1.0, a one-shot started at 5.0 s
    // plays until the clock reaches 6.0 s.
    voices_[source] = Voice{std::string(clip), loop, Time::unscaledTimeAsDouble() + length};
    records_.push_back({Call::Play, source, std::string(clip), volume, loop, Time::frameCount()});
}

void NullAudioBackend::Stop(int source) {
    auto it = voices_.find(source);
    // The name is copied before the voice is erased. A one-shot that has run out keeps its voice
    // until Stop or another Play, so its name is still recorded; a source without a voice records
    // an empty one.
    std::string clip = it != voices_.end() ? it->second.clip : std::string();
    if (it != voices_.end()) voices_.erase(it);
    records_.push_back({Call::Stop, source, std::move(clip), 0.f, false, Time::frameCount()});
}

void NullAudioBackend::SetVolume(int source, float volume) {
    auto it = voices_.find(source);
    std::string clip = it != voices_.end() ? it->second.clip : std::string();
    records_.push_back({Call::SetVolume, source, std::move(clip), volume, false, Time::frameCount()});
}

bool NullAudioBackend::IsPlaying(int source) const {
    auto it = voices_.find(source);
    if (it == voices_.end()) return false;
    // A looping voice ignores endsAt and plays until it is stopped or replaced.
    return it->second.loop || Time::unscaledTimeAsDouble() < it->second.endsAt;
}

std::vector<NullAudioBackend::Record> NullAudioBackend::Plays() const {
    std::vector<Record> out;
    std::copy_if(records_.begin(), records_.end(), std::back_inserter(out),
                 [](const Record& r) { return r.call == Call::Play; });
    return out;
}

int NullAudioBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [clip](const Record& r) {
        return r.call == Call::Play && r.clip == clip;
    }));
}

}  // namespace engine
