#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The game's sounds, made in code at start-up from oscillators (square, saw, triangle, sine,
// noise) with envelopes and pitch sweeps. Mono, float samples in [-1, 1].
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Every clip name, the music last: shot, hit, explosion, coin, click, upgrade, alarm, victory,
    // defeat, tick, popup, spawn, swing, music.
    static const std::vector<std::string>& ClipNames();
    static constexpr const char* kMusic = "music";

    // The clip's samples; empty for an unknown name. "music" is a loop: its end runs into its start.
    static std::vector<float> Synthesize(std::string_view name, int sampleRate = kSampleRate);

    // A 16-bit PCM mono WAV file in memory (what SDL_mixer loads): a header of kWavHeaderBytes,
    // then the samples, little-endian.
    static std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);
    static constexpr size_t kWavHeaderBytes = 44;
};

}  // namespace desktop
