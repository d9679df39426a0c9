#include "desktop/audio/MixerDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "desktop/audio/SoundSynth.h"
#include "engine/log/Debug.h"

namespace desktop {

namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Adding 0.5 rounds to the nearest step of SDL_mixer's 0 to 128: 0.7 gives 89.6, so 90. Values
// outside 0 to 1 are clamped.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// Every clip as a WAV file in memory, made on first use and kept for the process: the open device
// plays the samples from here, and reopening it (tests, a driver change) does not synthesise again.
const std::map<std::string, std::vector<uint8_t>, std::less<>>& Clips() {
    static const auto clips = [] {
        std::map<std::string, std::vector<uint8_t>, std::less<>> out;
        const auto started = std::chrono::steady_clock::now();
        for (const std::string& name : SoundSynth::ClipNames())
            out[name] = SoundSynth::EncodeWav(SoundSynth::Synthesize(name));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        engine::Debug::Log("[MixerDevice] {} clips synthesised in {:.0f} ms", out.size(), ms);
        return out;
    }();
    return clips;
}

}  // namespace

MixerDevice::~MixerDevice() { Close(); }

bool MixerDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Debug::LogWarning("[MixerDevice] no audio device ({}); the game runs without sound", SDL_GetError());
        return false;
    }
    audioStarted_ = true;
    // In the clips' own format, 16-bit mono (nothing is panned), which SDL converts to what the
    // hardware takes: each chunk is then the clip's samples where they are, not a copy converted
    // to the device's format.
    if (Mix_OpenAudioDevice(SoundSynth::kSampleRate, AUDIO_S16LSB, 1, 1024, nullptr, 0) != 0) {
        engine::Debug::LogWarning("[MixerDevice] cannot open the audio device ({}); the game runs without sound",
                                  Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return false;
    }
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    channelCount_ = Mix_AllocateChannels(kInitialChannels);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    const bool asMade = Mix_QuerySpec(&rate, &format, &channels) != 0 && rate == SoundSynth::kSampleRate &&
                        format == AUDIO_S16LSB && channels == 1;
    for (const auto& [name, wav] : Clips()) {
        Mix_Chunk* chunk =
            asMade && wav.size() >= SoundSynth::kWavHeaderBytes
                ? Mix_QuickLoad_RAW(const_cast<Uint8*>(wav.data()) + SoundSynth::kWavHeaderBytes,
                                    static_cast<Uint32>(wav.size() - SoundSynth::kWavHeaderBytes))
                : Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            engine::Debug::LogError("[MixerDevice] cannot load the synthesised clip \"{}\": {}", name, Mix_GetError());
            continue;
        }
        chunks_.emplace(name, chunk);
    }
    engine::Debug::Log("[MixerDevice] sound on the \"{}\" driver, {} clips", driver_, chunks_.size());
    return true;
}

void MixerDevice::Close() {
    if (open_) {
        // Channels are halted before their chunks are freed, and the chunks go while the mixer is
        // still open.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        open_ = false;
    }
    if (audioStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
    channelCount_ = 0;
}

// Asks the synthesiser's list and not chunks_, so the answer is the same with no device open.
bool MixerDevice::HasClip(std::string_view name) {
    const auto& names = SoundSynth::ClipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void MixerDevice::GrowChannels() {
    // Doubles from 32 through 64 and 128 up to 256, then stays there.
    if (open_ && channelCount_ < kMaxChannels) channelCount_ = Mix_AllocateChannels(std::min(kMaxChannels, channelCount_ * 2));
}

// A negative channel means the first idle one, and -1 comes back when all are busy; a given
// channel is cut off and reused.
int MixerDevice::Play(std::string_view clip, float volume, bool loop, int channel) {
    if (!open_) return -1;
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return -1;
    if (channel < 0) {
        for (int ch = 0; ch < channelCount_ && channel < 0; ++ch)
            if (!Mix_Playing(ch)) channel = ch;
        if (channel < 0) return -1;
    } else {
        Mix_HaltChannel(channel);
    }
    // The volume goes first, so not one sample of the new clip sounds at the old volume.
    Mix_Volume(channel, ToMixVolume(volume));
    // SDL_mixer counts repeats here: -1 loops until halted, 0 plays once.
    return Mix_PlayChannel(channel, it->second, loop ? -1 : 0);
}

void MixerDevice::Stop(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void MixerDevice::SetVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

bool MixerDevice::IsPlaying(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }

// Paused channels still count as playing for Mix_Playing, so Play does not take them as idle
// meanwhile.
void MixerDevice::Suspend(bool suspended) {
    if (!open_) return;
    if (suspended) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace desktop
