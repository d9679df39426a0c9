#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Context.h"

namespace engine {

namespace {
// The process's sound device, when one is installed.
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

// Until then each engine records its calls in a null backend of its own.
struct UnheardAudio {
    NullAudioBackend backend;
};
}  // namespace

AudioBackend& AudioBackend::Current() {
    if (AudioBackend* installed = Installed().get()) return *installed;
    return Context::Current().Get<UnheardAudio>().backend;
}

AudioBackend* AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    AudioBackend& to = backend ? *backend : Context::Current().Get<UnheardAudio>().backend;
    if (AudioBackend& from = Current(); &from != &to) AudioSource::MoveSounding(from, to);
    Installed() = std::move(backend);
    return &to;
}

}  // namespace engine
