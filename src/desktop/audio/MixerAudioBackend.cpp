/*
 * Maps the engine's sound sources onto mixer channels and hands the playing to MixerDevice. Two
 * tables hold the pairing, one for each direction, and ChannelOf accepts an entry only when both
 * agree. A clip that ends by itself leaves its entries behind until the source is stopped or
 * another source takes the channel.
 */
#include "desktop/audio/MixerAudioBackend.h"

#include "engine/log/Debug.h"

namespace desktop {

MixerAudioBackend::MixerAudioBackend() { device_.Open(); }

MixerAudioBackend::~MixerAudioBackend() { device_.Close(); }

int MixerAudioBackend::ChannelOf(int source) const {
    auto it = channelOf_.find(source);
    if (it == channelOf_.end()) return -1;
    const int ch = it->second;
    return ch >= 0 && ch < static_cast<int>(ownerOf_.size()) && ownerOf_[ch] == source ? ch : -1;
}

void MixerAudioBackend::Play(int source, std::string_view clip, float volume, bool loop) {
    if (!MixerDevice::HasClip(clip)) {
        if (warned_.insert(std::string(clip)).second)
            engine::Debug::LogWarning("[MixerAudio] no clip named \"{}\"; it stays silent", clip);
        return;
    }
    if (!device_.isOpen()) return;
    // Restart on the source's own channel when it still has one, else take a free channel.
    int channel = ChannelOf(source);
    channel = device_.Play(clip, volume, loop, channel);
    // When no channel was free, growing the pool and trying once more finds one, unless the pool
    // is at its limit.
    if (channel < 0) {
        device_.GrowChannels();
        channel = device_.Play(clip, volume, loop, -1);
    }
    if (channel < 0) return;
    if (static_cast<int>(ownerOf_.size()) <= channel) ownerOf_.resize(channel + 1, 0);
    // When source 7 takes channel 3, last used by source 4, the entry of 4 goes, so the map keeps
    // no stale pairing.
    if (const int previous = ownerOf_[channel]; previous != 0 && previous != source) channelOf_.erase(previous);
    ownerOf_[channel] = source;
    channelOf_[source] = channel;
}

void MixerAudioBackend::Stop(int source) {
    const int ch = ChannelOf(source);
    if (ch >= 0) {
        device_.Stop(ch);
        ownerOf_[ch] = 0;
    }
    channelOf_.erase(source);
}

void MixerAudioBackend::SetVolume(int source, float volume) {
    const int ch = ChannelOf(source);
    if (ch >= 0) device_.SetVolume(ch, volume);
}

bool MixerAudioBackend::IsPlaying(int source) const {
    const int ch = ChannelOf(source);
    return ch >= 0 && device_.IsPlaying(ch);
}

}  // namespace desktop
