#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/audio/MixerDevice.h"
#include "engine/audio/AudioBackend.h"

namespace desktop {

// The engine's sound sources heard through SDL_mixer. Each source plays on a mixer channel of its
// own while it sounds; playing it again restarts it on that channel. Clips are the synthesised
// ones (SoundSynth::ClipNames); an unknown clip name is reported once and stays silent. Without
// a device every call is a quiet no-op.
class MixerAudioBackend final : public engine::AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;

    void Play(int source, std::string_view clip, float volume, bool loop) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

    void Suspend(bool suspended) { device_.Suspend(suspended); }
    MixerDevice& device() { return device_; }
    // The channel a source sounds on, or -1.
    int ChannelOf(int source) const;

private:
    MixerDevice device_;
    std::map<int, int> channelOf_;  // source -> channel
    std::vector<int> ownerOf_;      // channel -> source (0: none)
    std::set<std::string, std::less<>> warned_;
};

}  // namespace desktop
