#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and records every call, for tests and runs without a sound device. A one-shot
// clip counts as playing for its length in real time (SetClipLength, else defaultClipLength).
class NullAudioBackend final : public AudioBackend {
public:
    enum class Call { Play, Stop, SetVolume };
    struct Record {
        Call call;
        int source;
        std::string clip;  // Play: the clip; Stop and SetVolume: the clip the source had
        float volume;      // Play and SetVolume
        bool loop;         // Play
        int frame;         // Time::frameCount() at the call
    };

    void Play(int source, std::string_view clip, float volume, bool loop) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

    const std::vector<Record>& records() const { return records_; }
    // The Play records, in order.
    std::vector<Record> Plays() const;
    int PlayCount(std::string_view clip) const;
    void Clear() { records_.clear(); }

    void SetClipLength(std::string clip, double seconds) { lengths_[std::move(clip)] = seconds; }
    double defaultClipLength = 1.0;

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        double endsAt = 0;  // real time
    };
    std::vector<Record> records_;
    std::map<int, Voice> voices_;
    std::map<std::string, double, std::less<>> lengths_;
};

}  // namespace engine
