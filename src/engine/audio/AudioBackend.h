#pragma once
#include <memory>
#include <string_view>

namespace engine {

// Where sound sources are heard. One backend is installed for the process; until one is, each
// engine's own NullAudioBackend takes its calls. A source is known by its id (the AudioSource's instance id);
// a source plays one clip at a time, and clips are known by name: the backend loads or
// synthesises what a name stands for. Every call comes from the engine thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on `source` from its beginning, replacing whatever that source was playing.
    virtual void Play(int source, std::string_view clip, float volume, bool loop) = 0;
    virtual void Stop(int source) = 0;
    // Volume 0..1 of what `source` is playing now (ignored when it plays nothing).
    virtual void SetVolume(int source, float volume) = 0;
    // Whether `source` still sounds: a looping clip until it is stopped, a one-shot clip until its end.
    virtual bool IsPlaying(int source) const = 0;

    // The installed backend (the running engine's null backend when none is).
    static AudioBackend& Current();
    // Installs a backend and returns it; null puts the engine's null backend back. Every source
    // still sounding on the previous backend starts again from the beginning on the new one (a
    // scene loaded before the sound device opened keeps its music). The previous backend is then
    // destroyed, so a backend that needs its library open is replaced before the library is closed.
    static AudioBackend* Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
